// The INI text in the private-profile manner: lookups in messy real files,
// and edits that leave every other byte of the file as it was.
#include "settings/ini_document.h"

#include <gtest/gtest.h>

#include <random>

namespace zorvik {
namespace {

using namespace std::string_literals;

// Lookups and edits are tested on INI text held in memory. Two small helpers each parse the text
// afresh, so no row sees another's changes: one looks a key up, the other sets it and gives back
// the serialized result. The tables cover messy input and exact output bytes. Random text and a
// large file then check that parsing and serializing lose nothing.
std::optional<std::string> Get(const std::string& text, std::string_view section,
                               std::string_view key) {
  return IniDocument::Parse(text).Get(section, key);
}

// Returns the whole document after one edit, so a comparison also catches changes to bytes the
// edit had no business with.
std::string Set(const std::string& text, std::string_view section, std::string_view key,
                std::string_view value) {
  IniDocument doc = IniDocument::Parse(text);
  doc.Set(section, key, value);
  return doc.Serialize();
}

TEST(IniDocument, Lookups) {
  // No value at all, as distinct from an empty string: "ComPort=" is found and empty, while a
  // missing key, a commented one or a line without "=" gives this.
  const auto absent = std::optional<std::string>();
  const struct {
    const char* what;
    // A std::string rather than a char pointer, so rows written with the s suffix keep their NUL
    // bytes.
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> value;
  } cases[] = {
      {"plain", "[General]\r\nComPort=COM3\r\n", "General", "ComPort", "COM3"},
      {"names in any case", "[gEnErAl]\r\nCOMPORT=COM3\r\n", "General", "comport", "COM3"},
      {"present but empty", "[General]\r\nComPort=\r\n", "General", "ComPort", ""},
      {"only blanks", "[General]\r\nComPort=   \r\n", "General", "ComPort", ""},
      {"absent key", "[General]\r\nBaudRate=1\r\n", "General", "ComPort", absent},
      {"absent section", "[Phone]\r\nComPort=COM3\r\n", "General", "ComPort", absent},
      {"empty file", "", "General", "ComPort", absent},
      {"key of the next section", "[General]\r\n[Phone]\r\nComPort=COM3\r\n", "General", "ComPort",
       absent},
      {"key before any section", "ComPort=COM1\r\n[General]\r\n", "General", "ComPort", absent},
      {"first of duplicate keys", "[General]\nComPort=COM1\nCOMPORT=COM2\n", "General", "ComPort",
       "COM1"},
      {"first of duplicate sections", "[General]\nA=1\n[Phone]\n[general]\nA=2\nB=3\n", "General",
       "A", "1"},
      {"only the first of duplicate sections is looked in",
       "[General]\nA=1\n[Phone]\n[general]\nA=2\nB=3\n", "General", "B", absent},
      {"blanks around", "  [ General ]  \n\t BaudRate \t=  57600  \n", "General", "BaudRate",
       "57600"},
      {"LF only", "[General]\nComPort=COM3\n", "General", "ComPort", "COM3"},
      {"mixed line ends", "[General]\r\nA=1\nB=2\r\n", "General", "B", "2"},
      {"no final line end", "[General]\r\nComPort=COM3", "General", "ComPort", "COM3"},
      {"double quotes", "[P]\nK=\"a b \"\n", "P", "K", "a b "},
      {"single quotes", "[P]\nK='x'\n", "P", "K", "x"},
      {"quotes that don't match", "[P]\nK=\"x'\n", "P", "K", "\"x'"},
      {"one quote alone", "[P]\nK=\"\n", "P", "K", "\""},
      {"empty quotes", "[P]\nK=\"\"\n", "P", "K", ""},
      {"only one pair goes", "[P]\nK=\"\"x\"\"\n", "P", "K", "\"x\""},
      {"inner quotes stay", "[P]\nK=a\"b\"\n", "P", "K", "a\"b\""},
      {"equals in the value", "[Phone]\nImagePath=/a=b\n", "Phone", "ImagePath", "/a=b"},
      {"comment lines", "[General]\n;ComPort=COM9\nComPort=COM3\n", "General", "ComPort", "COM3"},
      {"a commented key is absent", "[General]\n ; ComPort=COM9\n", "General", "ComPort", absent},
      {"line without equals", "[General]\nComPort\nBaudRate=1\n", "General", "ComPort", absent},
      {"8-bit value", "[Phone]\nImagePath=/\xD4\xEE\xF2\xEE\n", "Phone", "ImagePath",
       "/\xD4\xEE\xF2\xEE"},
      {"NUL bytes in the value", "[P]\nK=a\0b\n"s, "P", "K", "a\0b"s},
      {"garbage before the section", "\0\xFF\x01=\x80\n[[x]\n\xFE\xFF\n[General]\nA=1\n"s,
       "General", "A", "1"},
      {"unclosed section header", "[General\nA=1\n", "General", "A", absent},
  };
  // Names match in any case and the first match wins. A key found only in a second section of the
  // same name stays absent: B=3 under the later [general] is not seen.
  for (const auto& c : cases) EXPECT_EQ(Get(c.text, c.section, c.key), c.value) << c.what;
}

// An edit replaces what follows "=" and its blanks, up to the line end. Quotes and trailing blanks
// of the old value go, while the key's spelling and the blanks before the value stay. A new key
// goes behind the section's last key, ahead of any blank lines and comments that follow.
TEST(IniDocument, EditsKeepTheRestOfTheFileByteForByte) {
  const struct {
    const char* what;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    // Added lines take the file's own kind of line end, CR LF when the file is empty. A missing
    // final line end stays missing when a key is added to the last section: "A=1" becomes "A=1",
    // CR LF, "B=2".
    std::string after;
  } cases[] = {
      {"a value replaced in place",
       "; kept by hand\r\n[General]\r\nComPort=COM1\r\nBaudRate=115200\r\n\r\n[Phone]\r\n",
       "General", "ComPort", "COM4",
       "; kept by hand\r\n[General]\r\nComPort=COM4\r\nBaudRate=115200\r\n\r\n[Phone]\r\n"},
      {"the key's spelling and blanks stay", "[GENERAL]\r\n  baudrate = 115200  \r\n", "General",
       "BaudRate", "9600", "[GENERAL]\r\n  baudrate = 9600\r\n"},
      {"a quoted value replaced", "[P]\nK=\"old\"\n", "P", "K", "new", "[P]\nK=new\n"},
      {"an empty value filled", "[General]\r\nComPort=\r\n", "General", "ComPort", "COM2",
       "[General]\r\nComPort=COM2\r\n"},
      {"a value emptied", "[General]\r\nComPort=COM2\r\n", "General", "ComPort", "",
       "[General]\r\nComPort=\r\n"},
      {"the first of duplicates", "[G]\nA=1\nA=2\n[g]\nA=3\n", "G", "A", "9",
       "[G]\nA=9\nA=2\n[g]\nA=3\n"},
      {"a new key after the section's last key",
       "[General]\r\nComPort=COM1\r\n\r\n; about the phone\r\n[Phone]\r\nImagePath=/\r\n",
       "General", "PIMS_mode", "0",
       "[General]\r\nComPort=COM1\r\nPIMS_mode=0\r\n\r\n; about the phone\r\n[Phone]\r\n"
       "ImagePath=/\r\n"},
      {"a new key in a section without keys", "[General]\r\n[Phone]\r\nX=1\r\n", "General", "A",
       "1", "[General]\r\nA=1\r\n[Phone]\r\nX=1\r\n"},
      {"a new key in the last section", "[General]\nA=1\n", "general", "B", "2",
       "[General]\nA=1\nB=2\n"},
      {"a new section at the end", "[General]\r\nA=1\r\n", "Phone", "ImagePath", "/Pictures",
       "[General]\r\nA=1\r\n\r\n[Phone]\r\nImagePath=/Pictures\r\n"},
      {"no second blank line before a new section", "[General]\r\nA=1\r\n\r\n", "Phone", "K", "v",
       "[General]\r\nA=1\r\n\r\n[Phone]\r\nK=v\r\n"},
      {"an empty file gets CR LF", "", "General", "ComPort", "COM3",
       "[General]\r\nComPort=COM3\r\n"},
      {"an LF file gets LF", "[General]\nA=1\n", "Phone", "K", "v",
       "[General]\nA=1\n\n[Phone]\nK=v\n"},
      {"no final line end stays so when replacing", "[General]\nA=1", "General", "A", "5",
       "[General]\nA=5"},
      {"no final line end stays so when appending", "[General]\r\nA=1", "General", "B", "2",
       "[General]\r\nA=1\r\nB=2"},
      {"mixed line ends each stay", "[G]\r\nA=1\nB=2\r\n", "G", "B", "3", "[G]\r\nA=1\nB=3\r\n"},
      {"garbage and NUL bytes stay", "\0\xFF\r\n[G]\r\nA=\0\r\n\x80\x81\r\n"s, "G", "A", "1",
       "\0\xFF\r\n[G]\r\nA=1\r\n\x80\x81\r\n"s},
      {"a value can't add lines", "[G]\r\nA=1\r\n", "G", "A", "x\r\n[Evil]", "[G]\r\nA=x\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Set(c.before, c.section, c.key, c.value), c.after) << c.what;
    const std::string_view value = c.value;
    // A value is cut at its first CR, so "x\r\n[Evil]" reads back as "x". Without a CR, find gives
    // npos and substr keeps the whole value.
    EXPECT_EQ(Get(c.after, c.section, c.key), value.substr(0, value.find('\r'))) << c.what;
  }
}

TEST(IniDocument, AnyTextComesBackByteForByte) {
  // The fixed seed makes each run try the same texts, so a failing round number can be reproduced.
  std::mt19937 random(3);
  // Mostly the characters the parser gives meaning to, so short random texts often form sections,
  // quotes and broken lines. The s suffix keeps the NUL and what follows it.
  const std::string alphabet = "[]=;\"' \t\r\n\0aZ\xFF"s;
  for (int round = 0; round < 2000; ++round) {
    // Lengths run from 0 to 199, so the empty text can come up too.
    std::string text(random() % 200, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    IniDocument doc = IniDocument::Parse(text);
    // Compared before the edit, because Set changes the document. ASSERT ends the test at the
    // first text that doesn't come back.
    ASSERT_EQ(doc.Serialize(), text) << round;
    // Lookups and edits of garbage must not fail either.
    doc.Get("a", "Z");
    doc.Set("a", "Z", "v");
    // Parsed again from the output, so the edit must hold in the bytes and not just in the object.
    // Looking up "z" after setting "Z" also relies on names matching in any case.
    EXPECT_EQ(IniDocument::Parse(doc.Serialize()).Get("a", "z"), "v") << round;
  }
}

TEST(IniDocument, ATenMegabyteFile) {
  // Each key is named after the text's length so far, which grows with every line, so no two keys
  // are alike.
  std::string text = "[Big]\r\n";
  while (text.size() < (10u << 20)) text += "Key" + std::to_string(text.size()) + "=some value\r\n";
  text += "[General]\r\nComPort=COM7\r\n";
  IniDocument doc = IniDocument::Parse(text);
  EXPECT_EQ(doc.Get("General", "ComPort"), "COM7");
  doc.Set("General", "BaudRate", "57600");
  // General is the last section, so the new key lands at the very end and all the earlier text
  // must be unchanged.
  EXPECT_EQ(doc.Serialize(), text + "BaudRate=57600\r\n");
}

// Reading stops at the first character that doesn't fit: "0x10" gives 0 from its leading zero, and
// "115200\r" drops the CR. Text without a number gives 0, so the result alone can't tell "abc"
// from "0".
TEST(ProfileInt, TheDecimalNumberAtTheStart) {
  const struct {
    const char* value;
    int number;
  } cases[] = {
      {"57600", 57600},
      {"2", 2},
      {"abc", 0},
      {"-5", -5},
      {" 12x", 12},
      {"", 0},
      {"+7", 7},
      {"-", 0},
      {"1 2", 1},
      {"0x10", 0},
      {"007", 7},
      {"- 5", 0},
      {"115200\r", 115200},
      {"4294967295", -1},  // wraps as the platform's 32-bit conversion does
  };
  for (const auto& c : cases) EXPECT_EQ(ProfileInt(c.value), c.number) << c.value;
}

}  // namespace
}  // namespace zorvik
