#include "cards/texts.h"

#include "runtime/value/text.h"
#include "runtime/window/program.h"
#include "shell/form.h"

namespace cards {
namespace {

// One blank when adding, three when changing: the window shows no action text.
constexpr const char* kAddingTitle = " ";
constexpr const char* kChangingTitle = "   ";

class TextForm : public shell::Form {
 public:
  explicit TextForm(const TextFormParts& parts)
      : Form({.procedure = parts.procedure,
              .files = {parts.file},
              .record = parts.file,
              .label = "P1$QUICKWINDOW",
              .closeQuestion = shell::CloseQuestion::None,
              .showChanges = 1,
              .duplicateKey = parts.titleKey,
              .duplicateKeyText = parts.titleKeyText,
              .insertTitle = kAddingTitle,
              .changeTitle = kChangingTitle,
              .ditto = parts.ditto,
              .dittoMemos = false}),
        title_(*parts.title) {
    useResizer();
  }

 private:
  int firstFocus() override { return window().byEquate("?Title"); }

  // The title key leaves blank titles out, so a text saved without one would drop out of
  // the only list that shows it: the form is not completed without a title.
  void formEvent(const rt::Event& e) override {
    const int title = window().byEquate("?Title");
    if (e.kind != rt::EventKind::Accepted || e.control != title || !window().inAcceptAll()) return;
    if (!rt::isBlank(file().rec.getString(title_))) return;
    rt::message("Please enter a title for this text.", "Title Needed", rt::MessageIcon::Exclamation);
    window().select(title);  // ends the completion: nothing is written
  }

  const rt::Field& title_;
};

}  // namespace

void runTextForm(const TextFormParts& parts) { TextForm(parts).run(); }

}  // namespace cards
