#include "shell/form.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/file/file_error.h"
#include "runtime/value/picture.h"
#include "runtime/value/text.h"
#include "runtime/window/program.h"
#include "shell/form_bindings.h"
#include "shell/warnings.h"
#include "runtime/value/gcc_restrict.h"

namespace shell {
namespace {

constexpr int kDittoKey = rt::key::Ctrl | (rt::key::Base + '\'');

const RecordRoutines& routinesFor(const rt::Layout* file) {
  const RecordRoutines* r = file ? routinesOf(*file) : nullptr;
  if (!r) throw std::logic_error("a form edits a file that has update and delete routines");
  return *r;
}

}  // namespace

Form::Form(FormSetup setup)
    : Procedure(setup.procedure, setup.label, setup.files),
      setup_(std::move(setup)),
      file_(&dataFile(*setup_.record)),
      routines_(&routinesFor(setup_.record)),
      copy_(*setup_.record) {
  if (setup_.ditto && &setup_.ditto->layout() != setup_.record)
    throw std::logic_error("a ditto copy is a record of the form's file");
  if (const rt::Key* k = setup_.numberKey;
      k && (!k->unique || k->count != 1 || k->components[0].field->type == rt::FieldType::String))
    throw std::logic_error("a form numbers its records by a unique key over one number");
  if (const rt::Blob* b = setup_.picture) {
    if (std::find(setup_.blobs.begin(), setup_.blobs.end(), b) == setup_.blobs.end()) setup_.blobs.push_back(b);
    picture_.emplace(setup_.pictureControls);
  }
}

bool Form::storeNew() {
  if (!numbered_) return file().add();
  rt::DataFile& f = file();
  if (f.pointer() != numbered_) {
    // The form read another record of its file meanwhile: back to the added one, with
    // what the user entered.
    const rt::Record entered = f.rec;
    if (!f.getByPointer(numbered_)) return false;
    f.rec = entered;
  }
  return f.put();
}

bool Form::changed() const {
  const rt::Record& now = file().rec;
  if (!now.sameAs(copy_)) return true;
  for (const rt::Blob* b : setup_.blobs)
    if (now.blob(*b) != copy_.blob(*b)) return true;
  return false;
}

void Form::takeCopy() { copy_ = file().rec; }
void Form::restoreCopy() { file().rec = copy_; }

void Form::focusFirst() {
  if (const int n = firstFocus()) window().select(n);
}

int Form::controlOf(const rt::Field& field) {
  const rt::WindowDef& def = window().def();
  for (int n = 1; n <= def.count(); ++n)
    if (rt::compareNoCase(def.control(n).use, field.label) == 0) return n;
  return 0;
}

ZR_GCC12_RESTRICT_QUIET_BEGIN
void Form::refuseAmount(const rt::Field& field, const rt::Decimal& value, int focus) {
  // A text field holds its amount at its picture's places.
  const int places = field.type == rt::FieldType::Decimal ? field.places : rt::Picture::parse(field.picture).places();
  const rt::Picture money = rt::Picture::parse("@n-30." + std::to_string(places));
  const auto shown = [&](const rt::Decimal& d) { return std::string(rt::trim(rt::formatNumber(money, d))); };
  rt::message("The amount " + shown(value) + " is too large for this field.  The largest amount it can hold is " +
                  shown(rt::largestAmount(field)) + ".",
              "Amount Too Large", rt::MessageIcon::Exclamation);
  if (const int n = focus ? focus : controlOf(field)) window().select(n);
  else window().stopAcceptAll();
}
ZR_GCC12_RESTRICT_QUIET_END

// ---------------------------------------------------------------- opening

void Form::resolveControls() {
  ok_ = required(setup_.okButton, {rt::ControlKind::Button});
  cancel_ = required(setup_.cancelButton, {rt::ControlKind::Button});
  if (picture_) picture_->resolve(window(), setup_.procedure);
}

void Form::beforeWindow() {
  routines().snapshot();
  takeCopy();
  switch (request()) {
    case rt::RequestInsert:
      if (!primeInsert()) return closeRoutine();
      break;
    case rt::RequestDelete:
      deleteRecord();
      return closeRoutine();
    default:
      break;
  }
  const std::string& title = inserting() ? setup_.insertTitle : changing() ? setup_.changeTitle : std::string();
  if (!title.empty()) window().setText(0, title);
  bindRecordControls(window(), setup_.files);
  if (picture_) picture_->open(window(), file().rec.blob(*setup_.picture));
  bindControls();
  if (setup_.ditto) window().alert(kDittoKey);
}

// The copy is taken again after priming, so that the defaults alone do not count as a
// change to save or to ask about.
bool Form::primeInsert() {
  setResponse(rt::ResponseCompleted);
  for (const rt::Blob* b : setup_.blobs) file().rec.setBlob(*b, "");
  const bool primedOk = prime();
  if (!primedOk || response() == rt::ResponseCancelled) {
    setResponse(rt::ResponseCancelled);
    return false;
  }
  takeCopy();
  setResponse(rt::ResponseCancelled);
  if (setup_.numberKey && !numberNew()) return false;
  primed();
  return true;
}

// Three tries to add the primed record under the next number, then the user chooses
// whether to try three more times. A failed read ends the insert.
bool Form::numberNew() {
  const rt::Field& number = *setup_.numberKey->components[0].field;
  for (;;) {
    for (int tries = 0; tries < 3; ++tries) {
      rt::DataFile& f = file();
      f.setKey(*setup_.numberKey);
      const bool last = f.previous();  // the highest number
      if (!last && rt::errorCode() != rt::kRecordNotAvailable) {
        ShowWarningWithText(35, labelWordOf(f.layout()));
        return false;
      }
      if (addNumbered(number, last ? f.rec.getNumber(number) + rt::Decimal(1) : rt::Decimal(1))) return true;
    }
    if (ShowWarningNoText(25) != rt::button::Retry) return false;
  }
}

// The primed record added under `next`; the copy is taken again with its number.
bool Form::addNumbered(const rt::Field& number, const rt::Decimal& next) {
  rt::DataFile& f = file();
  restoreCopy();
  if (!f.rec.setNumber(number, next) || !f.add()) {
    restoreCopy();
    return false;
  }
  numbered_ = f.pointer();
  takeCopy();
  return true;
}

// An insert that closes without being saved takes its numbered record away again, so
// that its number is free for the next one. The buffer stays as the user left it.
void Form::dropNumbered() {
  if (!numbered_ || response() == rt::ResponseCompleted) return;
  rt::DataFile& f = file();
  const rt::Record entered = f.rec;
  if (f.getByPointer(numbered_)) f.erase();
  f.rec = entered;
  numbered_ = 0;
}

void Form::deleteRecord() {
  if (ShowWarningNoText(32) != rt::button::Ok) return;
  for (;;) {
    uint8_t result;
    {
      rt::BusyCursor busy;
      result = routines().remove();
    }
    if (result == RecordWritten) {
      setResponse(rt::ResponseCompleted);
      return;
    }
    if (ShowWarningNoText(18) != rt::button::Yes) return;
  }
}

// ---------------------------------------------------------------- events

void Form::takeEvent(const rt::Event& event) {
  switch (event.kind) {
    case rt::EventKind::Accepted:
      if (ok_ && event.control == ok_) return pressOk();
      if (cancel_ && event.control == cancel_) return closeWith(rt::ResponseCancelled);
      break;
    case rt::EventKind::Completed:
      return complete();
    case rt::EventKind::CloseWindow:
    case rt::EventKind::CloseDown:
      return closeAsked();
    case rt::EventKind::AlertKey:
      if (setup_.ditto && event.key == kDittoKey) return recallDitto(event.control ? event.control : window().focused());
      break;
    default:
      break;
  }
  if (picture_ && picture_->take(event)) return;
  formEvent(event);
}

void Form::pressOk() {
  // The pass accepts every control in turn, so each one's checks and computations run
  // before the record is written.
  if (inserting() || changing()) window().acceptAll();
  else window().post(rt::EventKind::Completed);
}

void Form::complete() {
  if (inserting()) completeInsert();
  else if (changing()) completeChange();
}

// The picture goes into its blob as the image control holds it; an unchanged one is the
// stored bytes again, so it counts as no change.
void Form::storePicture() {
  if (picture_) file().rec.setBlob(*setup_.picture, picture_->stored());
}

void Form::completeInsert() {
  storePicture();
  completing();
  keepDitto();
  if (storeNew()) {
    setResponse(rt::ResponseCompleted);
    window().post(rt::EventKind::CloseWindow);
    return;
  }
  if (setup_.duplicateKey && rt::errorCode() == rt::kDuplicateKey) {
    // A duplicate of another key is left for the user to find.
    if (rt::duplicateKeyLabel() == setup_.duplicateKey->label) {
      ShowWarningWithText(24, setup_.duplicateKeyText);
      focusFirst();
    }
    return;
  }
  if (ShowWarningNoText(14) != 0) focusFirst();
}

void Form::completeChange() {
  setResponse(rt::ResponseCancelled);
  storePicture();
  completing();
  keepDitto();
  for (;;) {
    uint8_t result = RecordWritten;
    {
      rt::BusyCursor busy;
      if (changed()) result = routines().update(setup_.showChanges);
    }
    if (result == RecordWritten) {
      setResponse(rt::ResponseCompleted);
      window().post(rt::EventKind::CloseWindow);
      return;
    }
    if (result == RecordNotWritten) {
      const int answer = ShowWarningNoText(16);
      if (answer == rt::button::Yes) continue;
      if (answer == rt::button::No) {
        window().post(rt::EventKind::CloseWindow);
        return;
      }
    }
    // Another station's version is in the buffer now, or the user stays to look.
    if (picture_ && result == RecordChangedElsewhere) picture_->show(file().rec.blob(*setup_.picture));
    refresh();
    focusFirst();
    return;
  }
}

void Form::keepDitto() {
  if (setup_.ditto) *setup_.ditto = file().rec;
}

void Form::recallDitto(int control) {
  const rt::WindowDef& def = window().def();
  if (control < 1 || control > def.count()) return;
  const std::string& use = def.control(control).use;
  const rt::Layout& layout = file().layout();
  rt::Record& rec = file().rec;
  if (const rt::Field* f = rt::findField(layout, use)) {
    std::copy_n(setup_.ditto->bytes() + f->offset, f->size, rec.bytes() + f->offset);
  } else if (const rt::Memo* m = rt::findMemo(layout, use)) {
    if (setup_.dittoMemos) rec.setMemo(*m, setup_.ditto->memo(*m));
  } else {
    return;
  }
  refresh();
}

void Form::keepOpen() {
  window().cycle();
  focusFirst();
}

void Form::closeAsked() {
  const bool ask = response() != rt::ResponseCompleted && (inserting() || changing()) && changed();
  if (ask) {
    switch (setup_.closeQuestion) {
      case CloseQuestion::AreYouSure:
        if (ShowWarningNoText(23) == rt::button::No) return keepOpen();
        break;
      case CloseQuestion::SaveChanges: {
        const int answer = ShowWarningNoText(33);
        if (answer == rt::button::Yes) {
          window().cycle();
          if (ok_) window().post(rt::EventKind::Accepted, ok_);
          else pressOk();
          return;
        }
        if (answer == rt::button::Cancel) return keepOpen();
        break;
      }
      case CloseQuestion::None:
        break;
    }
  }
  dropNumbered();
  closing();
}

}  // namespace shell
