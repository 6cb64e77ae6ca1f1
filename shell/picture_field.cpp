/*
 * Loads an image file into a form's picture control and hands the bytes back for the form's blob.
 * resolve() must run before open(), and open() before the rest, because they supply the control
 * numbers and the window pointer. Events enter through take(), which leads to load() with the name
 * from the dialog or the entry; success replaces the shown picture and sets the changed mark,
 * while failure ends in refuse(). The class keeps no picture of its own: stored() reads it back
 * from the image control.
 */
#include "shell/picture_field.h"

#include <memory>
#include <stdexcept>

#include "runtime/image/image.h"
#include "runtime/value/gcc_restrict.h"
#include "runtime/value/text.h"
#include "runtime/window/program.h"
#include "shell/definition_checks.h"

namespace shell {
namespace {

constexpr size_t kNameWidth = 40;
constexpr int kLargest = 100;  // dialog units a fitted picture takes at most either way
const char* const kDialogTitle = "Choose a File";
const char* const kFilter = "Image Files|*.GIF;*.BMP;*.JPG;*.PCX";
const char* const kRefusedCaption = "Picture Not Loaded";

// 20000 as "20,000".
ZR_GCC12_RESTRICT_QUIET_BEGIN
std::string grouped(int64_t n) {
  std::string digits = std::to_string(n);
  // Works from the right, so a comma just inserted does not shift the places still to come:
  // 1234567 gets commas at 4, then at 1, giving 1,234,567. With three digits or fewer the loop
  // does not run.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
  return digits;
}
ZR_GCC12_RESTRICT_QUIET_END

rt::PictureData pictureOf(std::string_view stored) {
  rt::PictureData p;
  const auto size = rt::image::sizeOf(stored);
  // An empty blob, or one whose size cannot be told, gives an empty picture with no bytes set.
  if (stored.empty() || !size) return p;
  p.bytes = std::make_shared<const std::string>(stored);
  p.width = size->width;
  p.height = size->height;
  return p;
}

}  // namespace

std::string ImageFileName(kNameWidth, ' ');

void PictureField::resolve(const rt::Window& window, const std::string& procedure) {
  using K = rt::ControlKind;
  image_ = requiredControl(window, procedure, controls_.image, {K::Image});
  name_ = requiredControl(window, procedure, controls_.name, {K::Entry});
  choose_ = requiredControl(window, procedure, controls_.choose, {K::Button});
  if (!image_ || !name_ || !choose_) throw std::logic_error("a picture form has an image, a file name and a \"...\"");
}

void PictureField::open(rt::Window& window, std::string_view stored) {
  window_ = &window;
  ImageFileName.assign(kNameWidth, ' ');
  chosen_.clear();
  refused_.clear();
  changed_ = false;
  window.bind(name_, rt::bindText(ImageFileName, kNameWidth));
  window.display(name_);
  show(stored);
}

void PictureField::show(std::string_view stored) { window_->setPicture(image_, pictureOf(stored)); }

std::string PictureField::stored() const {
  const rt::PictureData& p = window_->picture(image_);
  // pictureOf() leaves `bytes` null for an empty picture, so the test must come before the
  // dereference.
  return p.empty() ? std::string() : *p.bytes;
}

bool PictureField::take(const rt::Event& event) {
  const bool accepted = event.kind == rt::EventKind::Accepted;
  if (!accepted && event.kind != rt::EventKind::Selected) return false;
  if (event.control == choose_) {
    // Pressing the button opens the dialog; merely selecting it reloads the current name without
    // resizing the control.
    if (accepted) choose();
    else load(false);
    return true;
  }
  if (event.control == name_) {
    // The OK button's pass accepts the entry too; that is no request to load.
    if (!window_->inAcceptAll()) load(true);
    return true;
  }
  return false;
}

std::string PictureField::currentName() const {
  const std::string typed(rt::clip(ImageFileName));
  // The entry holds 40 characters, so a 60-character path from the dialog appears there cut. While
  // that cut text is unchanged the whole path is used; once the user edits it, the typed text
  // wins.
  if (!chosen_.empty() && typed == rt::clip(rt::padTo(chosen_, kNameWidth))) return chosen_;
  return typed;
}

void PictureField::choose() {
  if (auto path = rt::fileDialog(false, kDialogTitle, kFilter, currentName())) {
    chosen_ = *path;
    refused_.clear();  // chosen again: said again
    ImageFileName = rt::padTo(chosen_, kNameWidth);
    window_->display(name_);
  }
  // This runs after a cancelled dialog too and then loads whatever the entry already names; load()
  // ignores a blank name.
  if (!window_->inAcceptAll()) load(false);
}

void PictureField::load(bool fit) {
  const std::string name = currentName();
  if (rt::isBlank(name)) return;
  rt::image::Refusal why = rt::image::Refusal::None;
  const auto stored = rt::image::readFile(name, &why);
  // Returning here, before show() and the changed mark, is what keeps the earlier picture when a
  // file is refused.
  if (!stored) return refuse(name, why);
  refused_.clear();
  show(*stored);
  changed_ = true;
  if (fit) fitControl();
}

void PictureField::refuse(const std::string& name, rt::image::Refusal why) {
  // Selecting and accepting the controls both call load(), so one bad name would be reported again
  // and again. It stays silent until a load succeeds, another name is refused, or the dialog
  // returns a file.
  if (name == refused_) return;
  refused_ = name;
  using rt::image::Refusal;
  std::string text;
  switch (why) {
    case Refusal::Unreadable:
      text = "This file cannot be read.";
      break;
    case Refusal::TooLarge:
      text = "This picture is too large for the program to read: it reads pictures of at most " +
             grouped(rt::image::kMostSide) + " pixels a side and " + grouped(rt::image::kMostPixels) +
             " pixels in all, " + grouped(rt::image::kMostWholePixels) + " when they are not JPEG pictures.";
      break;
    case Refusal::FileTooLarge:
      text = "This file is too large for a picture the program can read: it reads picture files of at most " +
             grouped(rt::image::kMostFileBytes >> 20) + " MB.";
      break;
    case Refusal::EndsEarly:
      text = "This picture file ends before its picture does: it was cut short.";
      break;
    default:
      text = "This file is not a picture the program can read.";
      break;
  }
  rt::message(text + "\n" + name, kRefusedCaption, rt::MessageIcon::Exclamation);
}

void PictureField::fitControl() {
  const rt::PictureData& p = window_->picture(image_);
  rt::Rect at = window_->position(image_);
  at.w = p.width;
  at.h = p.height;
  // Height is fitted first, then width, each step scaling the other side. A 400 by 200 picture
  // becomes 200 by 100, then 100 by 50. The second step can only lower the height, so the first
  // limit still holds; smaller pictures keep their size.
  if (at.h > kLargest) {
    at.w = at.w * kLargest / at.h;
    at.h = kLargest;
  }
  if (at.w > kLargest) {
    at.h = at.h * kLargest / at.w;
    at.w = kLargest;
  }
  window_->setPosition(image_, at);
}

}  // namespace shell
