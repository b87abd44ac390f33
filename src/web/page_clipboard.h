#pragma once
// The page's clipboard: the browser's asynchronous clipboard, which a page may write inside a
// tap (a game frame just after it still counts) and which answers later; on a page that is
// not secure, the old copy command.
#include "platform/services/services.h"

namespace kick {

class PageClipboard final : public Clipboard {
 public:
  Result copy(const std::string& text) override;
  Result last() const override;
};

}  // namespace kick
