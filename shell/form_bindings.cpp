/*
 * Walks a window's controls once and ties each one that shows a value to the first field or memo
 * matching its use name. Fields get their binding from rt::bindField, memos from the pair of
 * lambdas built here.
 */
#include "shell/form_bindings.h"

#include "runtime/value/record.h"
#include "shell/file_use.h"

namespace shell {
namespace {

bool showsValue(rt::ControlKind kind) {
  using K = rt::ControlKind;
  switch (kind) {
    case K::String: case K::Entry: case K::Text: case K::Spin: case K::Option: case K::Combo: case K::DropList:
      return true;
    default:
      return false;
  }
}

// Typing stops at the memo's size, where storing it would cut the rest unseen.
rt::Binding bindMemo(rt::Record& record, const rt::Memo& memo) {
  // The lambdas hold references, so the record buffer and the memo's definition must outlive the
  // binding.
  return {[&record, &memo] { return record.memo(memo); },
          [&record, &memo](std::string_view text) {
            record.setMemo(memo, text);
            return true;
          },
          std::nullopt, memo.maxLength};
}

}  // namespace

void bindRecordControls(rt::Window& window, const std::vector<const rt::Layout*>& files) {
  const rt::WindowDef& def = window.def();
  // Controls are numbered from 1, so the count itself is a valid number.
  for (int n = 1; n <= def.count(); ++n) {
    const rt::ControlDef& c = def.control(n);
    if (c.use.empty() || !showsValue(c.kind)) continue;
    for (const rt::Layout* layout : files) {
      rt::Record& record = dataFile(*layout).rec;
      // A field is tried before a memo, and either match ends the search, so a control is bound at
      // most once.
      if (const rt::Field* f = rt::findField(*layout, c.use)) {
        window.bind(n, rt::bindField(record, *f, c.picture.empty() ? std::string(f->picture) : c.picture));
        break;
      }
      if (const rt::Memo* m = rt::findMemo(*layout, c.use)) {
        window.bind(n, bindMemo(record, *m));
        break;
      }
    }
  }
}

}  // namespace shell
