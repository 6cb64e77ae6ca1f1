// "Enter Picture...": the small window in which the user edits the picture of an export
// or import field. It takes no request and leaves no response: its result is the edited
// picture, or blank for "keep the one you had".
#include "runtime/value/text.h"
#include "runtime/window/program.h"
#include "runtime/window/window.h"
#include "shell/csv_file.h"

namespace shell {
namespace {

constexpr size_t kPictureWidth = 30;

bool validPicture(const std::string& picture) { return !picture.empty() && picture[0] == '@'; }

}  // namespace

std::string EnterPicture(const std::string& picture) {
  rt::Window w("vorna$S_IMPEXP", "P15$WINDOW");
  const int entry = w.byEquate("?Picture");
  const int ok = w.byEquate("?OkButton");
  const int cancel = w.byEquate("?CancelButton");
  std::string text = rt::padTo(picture, kPictureWidth);
  w.bind(entry, rt::bindText(text, kPictureWidth));
  w.display();
  w.open();
  // The text last refused: a press of OK that was already on its way when the refusal
  // was shown does not show it a second time.
  std::string refused;
  auto refuse = [&] {
    refused = text;
    rt::message("Pictures must begin with \"@\"", "Invalid Picture!", rt::MessageIcon::SystemLogo, rt::button::Ok);
    w.select(entry);
  };
  std::string result(kPictureWidth, ' ');
  while (w.accept()) {
    const rt::Event& e = w.event();
    switch (e.kind) {
      case rt::EventKind::OpenWindow:
        w.select(entry);
        break;
      case rt::EventKind::Rejected:
        rt::beep();
        w.display(e.control);
        w.select(e.control);
        break;
      case rt::EventKind::Accepted:
        if (e.control == entry) {
          if (!validPicture(text)) refuse();
        } else if (e.control == ok) {
          if (validPicture(text)) {
            result = text;
            w.post(rt::EventKind::CloseWindow);
          } else if (text != refused) {
            refuse();
          } else {
            w.select(entry);
          }
        } else if (e.control == cancel) {
          result.assign(kPictureWidth, ' ');
          w.post(rt::EventKind::CloseWindow);
        }
        break;
      default:
        break;
    }
  }
  return result;
}

}  // namespace shell
