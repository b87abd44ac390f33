#include "web/page_clipboard.h"

#include <emscripten.h>

// clang-format off
// 0 copied, 1 waiting for the browser, 2 refused (no permission, no tap). A page that is not
// secure (plain http on another machine's address) has no asynchronous clipboard: the old
// copy of a selected text field does it there.
EM_JS(int, kick_clipboard_copy, (const char* text), {
  var value = UTF8ToString(text);
  var old = function () {
    var field = document.createElement('textarea');
    field.value = value;
    field.setAttribute('readonly', '');
    field.style.position = 'fixed';
    field.style.opacity = '0';
    document.body.appendChild(field);
    field.select();
    var ok = false;
    try { ok = document.execCommand('copy'); } catch (e) {}
    field.remove();
    return ok;
  };
  if (!navigator.clipboard || !navigator.clipboard.writeText) { Module.kickCopied = old() ? 0 : 2; return Module.kickCopied; }
  Module.kickCopied = 1;
  navigator.clipboard.writeText(value).then(function () { Module.kickCopied = 0; },
                                            function () { Module.kickCopied = old() ? 0 : 2; });
  return 1;
});
EM_JS(int, kick_clipboard_last, (), { return Module.kickCopied === undefined ? 0 : Module.kickCopied; });
// clang-format on

namespace kick {

namespace {
Clipboard::Result resultOf(int code) {
  return code == 0 ? Clipboard::Result::Copied : code == 1 ? Clipboard::Result::Waiting : Clipboard::Result::Failed;
}
}  // namespace

Clipboard::Result PageClipboard::copy(const std::string& text) { return resultOf(kick_clipboard_copy(text.c_str())); }

Clipboard::Result PageClipboard::last() const { return resultOf(kick_clipboard_last()); }

}  // namespace kick
