#include "web/page_store.h"

#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace kick {

namespace {
// The page's side is Module.kickaboutSave (src/web/js/pre.js).
EM_JS(char*, webSaveRecords, (), {
  var text = JSON.stringify(Module.kickaboutSave ? Module.kickaboutSave.records() : []);
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
EM_JS(int, webSaveWriter, (), { return Module.kickaboutSave && Module.kickaboutSave.writer ? 1 : 0; });
EM_JS(void, webSavePutInt, (const char* key, int value),
      { Module.kickaboutSave.change(UTF8ToString(key), {i : value}); });
EM_JS(void, webSavePutText, (const char* key, const char* value, int bytes),
      { Module.kickaboutSave.change(UTF8ToString(key), {s : UTF8ToString(value, bytes)}); });
EM_JS(void, webSaveDelete, (const char* key), { Module.kickaboutSave.change(UTF8ToString(key), null); });
EM_JS(void, webSaveBegin, (), { Module.kickaboutSave.begin(); });
EM_JS(void, webSaveRollback, (), { Module.kickaboutSave.rollback(); });
EM_JS(int, webSaveFlush, (), { return Module.kickaboutSave ? Module.kickaboutSave.flush() : 0; });
EM_JS(int, webSaveWaiting, (), { return Module.kickaboutSave ? Module.kickaboutSave.waiting() : 0; });
// 1: the other tab has gone and the save was read again (webSaveRecords has it); 0: not yet.
EM_JS(int, webSaveFreed, (), { return Module.kickaboutSave && Module.kickaboutSave.freed ? 1 : 0; });
// take: this tab writes from now on; else it lets the save go for good.
EM_JS(void, webSaveTakeOver, (int take), { Module.kickaboutSave.takeOver(!!take); });
}  // namespace

PageStore::PageStore() {
  load();
  if (!webSaveWriter()) holdElsewhere();
}

void PageStore::load() {
  char* text = webSaveRecords();
  // Records are checked by the page as it loads them; a record that is none of ours was set
  // aside there, so every one that arrives is [key, {"i": n}] or [key, {"s": text}].
  const auto records = nlohmann::json::parse(text, nullptr, false);
  std::free(text);
  if (!records.is_array()) return;
  for (const auto& r : records) {
    if (!r.is_array() || r.size() != 2 || !r[0].is_string() || !r[1].is_object()) continue;
    const auto& v = r[1];
    if (auto i = v.find("i"); i != v.end() && i->is_number_integer())
      loadValue(r[0].get<std::string>(), Value{i->get<std::int32_t>()});
    else if (auto s = v.find("s"); s != v.end() && s->is_string())
      loadValue(r[0].get<std::string>(), Value{s->get<std::string>()});
  }
}

bool PageStore::flush() { return webSaveFlush() == 0 && unsavedChanges() == 0; }

void PageStore::update(double) {
  if (!heldElsewhere() || !webSaveFreed()) return;
  // As on the desktop: only a tab that changed nothing takes the save over, and its screens
  // (they read their keys every frame) now show it as the other tab left it.
  const bool take = unsavedChanges() == 0;
  if (take) {
    clearValues();
    load();
    takeOverFromElsewhere();
  }
  webSaveTakeOver(take);
}

void PageStore::persistSet(const std::string& key, const Value& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value))
    webSavePutInt(key.c_str(), *i);
  else {
    const auto& s = std::get<std::string>(value);
    webSavePutText(key.c_str(), s.data(), static_cast<int>(s.size()));
  }
}

void PageStore::persistDelete(const std::string& key) { webSaveDelete(key.c_str()); }

void PageStore::persistBegin() { webSaveBegin(); }

void PageStore::persistRollback() { webSaveRollback(); }

std::size_t PageStore::pendingOnMedium() const { return static_cast<std::size_t>(webSaveWaiting()); }

}  // namespace kick
