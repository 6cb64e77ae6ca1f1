// A form's picture: loaded from a typed name or through "...", sized to fit, stored as PNG
// on completion, and never lost by the focus passing through its controls, a cancelled
// dialog, a name that reads no picture or a long path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/image/image.h"
#include "runtime/window/procedure_state.h"
#include "shell/form.h"
#include "shell/records/records.h"
#include "tests/report/pictures.h"
#include "tests/shell/pattern_fixture.h"

namespace testing_shell {
namespace {

using rt::image::Size;

class CardForm : public shell::Form {
 public:
  CardForm()
      : Form({.procedure = "test$TFORMS",
              .files = {&rec::CARDS},
              .record = &rec::CARDS,
              .label = "P4$FORMWINDOW",
              .closeQuestion = shell::CloseQuestion::None,
              .picture = &rec::CAR_PHOTOGRAPH}) {}
};

void cardForm() { CardForm().run(); }

class PictureFieldTest : public PatternTest {
 protected:
  static void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  int32_t addCard(const std::string& picture) {
    rt::DataFile f(rec::CARDS);
    EXPECT_TRUE(f.create() && f.open());
    f.rec.setString(rec::CAR_BUSINESSNAME, "Acme");
    f.rec.setBlob(rec::CAR_PHOTOGRAPH, picture);
    EXPECT_TRUE(f.add());
    return f.pointer();
  }
  static rt::Record card(int32_t pointer) {
    rt::DataFile f(rec::CARDS);
    EXPECT_TRUE(f.open() && f.getByPointer(pointer));
    return f.rec;
  }
  int32_t run(const std::string& scenario, int32_t request, int32_t pointer = 0) {
    int32_t response = 0;
    const int rc = play(scenario, [&] { response = callFormAsList(rec::CARDS, request, pointer, cardForm); });
    EXPECT_EQ(rc, 0) << transcript;
    return response;
  }
};

// Moving through the picture's controls, cancelling the dialog, or naming a file that
// reads no picture keeps the stored picture, byte for byte, through a change of another
// field; a name that reads no picture is said once, and again when it is chosen again.
TEST_F(PictureFieldTest, StoredPictureSurvivesEverythingButANewPicture) {
  const std::string stored = *rt::image::toStored(pictures::written(pictures::halves(300, 150), "png"));
  const int32_t p = addCard(stored);
  write("letter.gif", "Dear customer, thank you for your order.");
  EXPECT_EQ(run(R"(
expect ?Image1 picture 300 150
focus "Image File Name:"
focus "..."
press "..."
answer file cancel
expect ?Image1 picture 300 150
type "no such picture.gif" into "Image File Name:"
expect message "Picture Not Loaded" "This file cannot be read.\nno such picture.gif" icon exclamation
answer Ok
type "letter.gif" into "Image File Name:"
expect message "Picture Not Loaded" "This file is not a picture the program can read.\nletter.gif"
answer Ok
focus "..."
focus "Image File Name:"
expect no message
press "..."
answer file "letter.gif"
expect message "Picture Not Loaded" "This file is not a picture the program can read.\nletter.gif"
answer Ok
expect ?Image1 picture 300 150
expect ?Image1 at 160 6 45 38
type "555-0100" into "Phone:"
press "OK"
expect no window "Card"
)",
                rt::RequestChange, p),
            rt::ResponseCompleted);
  EXPECT_TRUE(said(R"(open dialog "Choose a File" filter "Image Files|*.GIF;*.BMP;*.JPG;*.PCX")")) << transcript;
  const rt::Record r = card(p);
  EXPECT_EQ(r.getText(rec::CAR_PHONE), "555-0100");
  EXPECT_EQ(r.blob(rec::CAR_PHOTOGRAPH), stored);
}

// Random bytes, pictures cut short, one beyond the size limit and a file beyond any
// picture's size each say why, and the picture shown stays.
TEST_F(PictureFieldTest, APictureThatCannotBeReadIsSaidAndTheStoredOneStays) {
  const std::string stored = *rt::image::toStored(pictures::written(pictures::halves(300, 150), "png"));
  const auto half = [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); };
  std::string noise;
  for (int i = 0; i < 4000; ++i) noise += static_cast<char>((i * 7919 + 13) % 251);
  const std::string notPicture = "This file is not a picture the program can read.";
  const std::string cut = "This picture file ends before its picture does: it was cut short.";
  const std::string tooLarge =
      "This picture is too large for the program to read: it reads pictures of at most 20,000 pixels a side and "
      "60,000,000 pixels in all, 25,000,000 when they are not JPEG pictures.";
  struct Case {
    const char* file;
    std::string bytes;
    std::string text;
    int64_t size = 0;  // the file's size, when a hole follows its bytes
  };
  const Case cases[] = {
      {"noise.jpg", noise, notPicture},
      {"cut.png", half(pictures::written(pictures::halves(300, 150), "png")), cut},
      {"cut.gif", half(pictures::gif(300, 150)), cut},
      {"cut.bmp", half(pictures::written(pictures::halves(300, 150), "bmp")), cut},
      {"cut.jpg", half(pictures::written(pictures::halves(300, 150), "jpeg")), cut},
      {"empty.gif", "", notPicture},
      {"wide.png", pictures::written(pictures::halves(20001, 2), "png"), tooLarge},
      {"huge.png", "", "This file is too large for a picture the program can read: it reads picture files of at most "
                       "256 MB.", int64_t{1536} << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    write(c.file, c.bytes);
    if (c.size > 0) std::filesystem::resize_file(c.file, static_cast<uintmax_t>(c.size));
    const int32_t p = addCard(stored);
    EXPECT_EQ(run(std::string("type \"") + c.file + "\" into \"Image File Name:\"\n" +
                      "expect message \"Picture Not Loaded\" \"" + c.text + "\\n" + c.file + "\" icon exclamation\n" +
                      "answer Ok\nexpect ?Image1 picture 300 150\npress \"OK\"\nexpect no window \"Card\"\n",
                  rt::RequestChange, p),
              rt::ResponseCompleted);
    EXPECT_EQ(card(p).blob(rec::CAR_PHOTOGRAPH), stored);
    std::filesystem::remove(c.file);
  }
}

// A name typed into the entry loads the picture and sizes the control to it, fitted into
// 100 x 100 keeping its proportions; each format the dialog offers is read and stored as
// PNG.
TEST_F(PictureFieldTest, TypedNameLoadsFitsAndStoresEveryFormat) {
  struct Case {
    const char* file;
    std::string bytes;
    Size size;
    const char* control;  // the image control's place and size afterwards
  };
  const Case cases[] = {
      {"wide.gif", pictures::gif(300, 150), {300, 150}, "160 6 100 50"},
      {"tall.bmp", pictures::written(pictures::halves(150, 300), "bmp"), {150, 300}, "160 6 50 100"},
      {"photo.jpg", pictures::written(pictures::halves(240, 240), "jpeg"), {240, 240}, "160 6 100 100"},
      {"small.pcx", pictures::pcx(60, 40, 1), {60, 40}, "160 6 60 40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    write(c.file, c.bytes);
    EXPECT_EQ(run(std::string("type \"") + c.file + "\" into \"Image File Name:\"\n" +
                      "expect ?Image1 picture " + std::to_string(c.size.width) + " " +
                      std::to_string(c.size.height) + "\nexpect ?Image1 at " + c.control +
                      "\ntype \"Acme\" into \"Business:\"\npress \"OK\"\nexpect no window \"Card\"\n",
                  rt::RequestInsert),
              rt::ResponseCompleted);
  }
  rt::DataFile f(rec::CARDS);
  ASSERT_TRUE(f.open());
  f.setKey(rec::CAR_KEYBUSINESSNAME);
  for (const Case& c : cases) {
    ASSERT_TRUE(f.next()) << c.file;
    const std::string& blob = f.rec.blob(rec::CAR_PHOTOGRAPH);
    EXPECT_EQ(blob.substr(1, 3), "PNG") << c.file;
    EXPECT_EQ(rt::image::sizeOf(blob), c.size) << c.file;
  }
}

// The dialog's name is kept whole, however long: the entry shows its first 40
// characters, the whole name is loaded (without sizing the control) and offered again
// as the dialog's start. A name typed afterwards is used as typed.
TEST_F(PictureFieldTest, ChosenLongNameIsLoadedWhole) {
  const std::string folder = "pictures of the business cards for the spring fair";
  std::filesystem::create_directory(folder);
  const std::string path = folder + "/logo.pcx";
  write(path, pictures::pcx(80, 20, 3));
  write("short.gif", pictures::gif(30, 30));
  const int32_t p = addCard("");
  EXPECT_EQ(run(R"(
expect ?Image1 picture none
press "..."
answer file ")" + path + R"("
expect "Image File Name:" shows ")" +
                    path.substr(0, 40) + R"("
expect ?Image1 picture 80 20
expect ?Image1 at 160 6 45 38
focus "Phone:"
focus "Image File Name:"
expect ?Image1 picture 80 20
press "..."
answer file cancel
press "OK"
expect no window "Card"
)",
                rt::RequestChange, p),
            rt::ResponseCompleted);
  EXPECT_EQ(rt::image::sizeOf(card(p).blob(rec::CAR_PHOTOGRAPH)), (Size{80, 20}));
  EXPECT_TRUE(said("name \"" + path + "\"")) << "the second dialog starts at the whole name\n" << transcript;
  EXPECT_EQ(run(R"(
type "short.gif" into "Image File Name:"
expect ?Image1 picture 30 30
press "OK"
)",
                rt::RequestChange, p),
            rt::ResponseCompleted);
  EXPECT_EQ(rt::image::sizeOf(card(p).blob(rec::CAR_PHOTOGRAPH)), (Size{30, 30}));
}

}  // namespace
}  // namespace testing_shell
