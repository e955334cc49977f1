// An NLS file is a CPTABLEINFO laid out in 16-bit words: a header (its size,
// the code page, the longest character, the default characters), the
// multi-byte table (256 words), an optional glyph table, the double-byte
// tables (one offset per lead byte, then 256 words per lead byte) and the
// wide-character table (65,536 entries: words in a double-byte code page,
// bytes in a single-byte one).
#include "platform/native_code_pages.h"

#include "platform/platform.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#ifndef NIREVO_NLS_DIRECTORY
#define NIREVO_NLS_DIRECTORY "/usr/share/wine/nls"
#endif

namespace nirevo::platform::native {
namespace {

constexpr char16_t kReplacement = 0xfffd;

// The constructor finds the sections of one NLS file as word indexes into words_; Decode and
// Encode then only look up. Use it only once Valid has answered true.
class CodePageTable {
 public:
  explicit CodePageTable(std::vector<std::uint16_t> words) : words_(std::move(words)) {
    const std::size_t header = At(0);
    // The first word after the header says how many words lie between it and the wide-character
    // table. With a 13-word header the multi-byte table starts at 14, the glyph word is at 270
    // and, without a glyph table, offsets_ is 272.
    wide_table_ = header + At(header) + 1;
    multi_byte_table_ = header + 1;
    std::size_t at = header + 1 + 256;
    if (At(at++) != 0) at += 256;  // the glyph table
    double_byte_ = At(at) != 0;
    offsets_ = at + 1;
    uni_default_ = At(4);
  }

  // Single-byte entries are packed two to a word, hence 0x8000. A file that is absent or empty
  // leaves no words and fails here.
  bool Valid() const { return wide_table_ + (double_byte_ ? 0x10000 : 0x8000) <= words_.size(); }

  // A lead byte's offset counts words from offsets_; zero marks a byte that is no lead.
  bool IsLead(unsigned char byte) const { return double_byte_ && At(offsets_ + byte) != 0; }

  // One character from `text`; answers the bytes it took.
  int Decode(const unsigned char* text, int count, char16_t* out) const {
    if (!IsLead(text[0])) {
      *out = At(multi_byte_table_ + text[0]);
      return 1;
    }
    // A lead byte at the end of the text or before a NUL has no partner. Only the lead is
    // consumed, so the NUL is decoded next as its own character.
    if (count < 2 || text[1] == 0) {
      *out = uni_default_;
      return 1;
    }
    *out = At(offsets_ + At(offsets_ + text[0]) + text[1]);
    return 2;
  }

  // One UTF-16 unit, as one or two bytes; answers their number.
  int Encode(char16_t unit, unsigned char* out) const {
    if (!double_byte_) {
      // The even unit is in the low byte: unit 0x41 is the high byte of word 0x20.
      const std::uint16_t pair = At(wide_table_ + unit / 2);
      out[0] = static_cast<unsigned char>(unit % 2 == 0 ? pair & 0xff : pair >> 8);
      return 1;
    }
    const std::uint16_t code = At(wide_table_ + unit);
    // The lead is in the high byte: 0x835C is written as 0x83, 0x5C.
    if (code <= 0xff) {
      out[0] = static_cast<unsigned char>(code);
      return 1;
    }
    out[0] = static_cast<unsigned char>(code >> 8);
    out[1] = static_cast<unsigned char>(code & 0xff);
    return 2;
  }

 private:
  // Reads 0 past the end, so the constructor can follow offsets in an empty or cut file before
  // Valid judges it.
  std::uint16_t At(std::size_t index) const { return index < words_.size() ? words_[index] : 0; }

  std::vector<std::uint16_t> words_;
  std::size_t wide_table_ = 0, multi_byte_table_ = 0, offsets_ = 0;
  bool double_byte_ = false;
  char16_t uni_default_ = 0;
};

// Loads a table on first use and keeps the outcome. A failure is kept as null, so the file is not
// read, nor the message printed, again. Entries are never removed, so the pointer stays good.
const CodePageTable* TableOf(std::uint32_t code_page) {
  static std::map<std::uint32_t, std::unique_ptr<CodePageTable>> tables;
  auto known = tables.find(code_page);
  if (known != tables.end()) return known->second.get();
  const std::string path =
      std::string(NIREVO_NLS_DIRECTORY) + "/c_" + std::to_string(code_page) + ".nls";
  std::ifstream file(path, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // An odd last byte is dropped. Words are little-endian: 0x5C 0x83 becomes 0x835C, whatever the
  // host's byte order.
  std::vector<std::uint16_t> words(bytes.size() / 2);
  for (std::size_t i = 0; i < words.size(); ++i) {
    words[i] = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                          static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  }
  auto table = std::make_unique<CodePageTable>(std::move(words));
  if (!table->Valid()) {
    std::fprintf(stderr, "no table for code page %u in %s (scripts/install-deps.sh installs it)\n",
                 static_cast<unsigned>(code_page), path.c_str());
    table.reset();
  }
  return (tables[code_page] = std::move(table)).get();
}

// UTF-8 as Windows reads it: each byte of a malformed sequence is U+FFFD.
std::u16string FromUtf8(const unsigned char* text, int count) {
  std::u16string wide;
  for (int i = 0; i < count;) {
    const unsigned char lead = text[i];
    // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 and up lie past U+10FFFF; like stray
    // continuation bytes, they get length 0.
    int length = lead < 0x80 ? 1 : lead >= 0xc2 && lead < 0xe0 ? 2 : lead >= 0xe0 && lead < 0xf0 ? 3
               : lead >= 0xf0 && lead < 0xf5 ? 4 : 0;
    char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1f : length == 3 ? lead & 0x0f : lead & 0x07;
    bool whole = length != 0 && i + length <= count;
    for (int k = 1; whole && k < length; ++k) {
      whole = (text[i + k] & 0xc0) == 0x80;
      code = code << 6 | (text[i + k] & 0x3f);
    }
    // The least code for each length: 0xE0 0x80 0x80 decodes to 0, below 0x800, and is refused as
    // overlong.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!whole || code < least[length] || code > 0x10ffff || (code >= 0xd800 && code < 0xe000)) {
      wide.push_back(kReplacement);
      // Only one byte is passed, as the next may begin a character: 0xC3 0x41 gives U+FFFD, then
      // "A".
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      // U+1F3B5 less 0x10000 is 0xF3B5: its upper ten bits give 0xD83C, its lower ten 0xDFB5.
      wide.push_back(static_cast<char16_t>(0xd800 + ((code - 0x10000) >> 10)));
      wide.push_back(static_cast<char16_t>(0xdc00 + (code & 0x3ff)));
    } else {
      wide.push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
  return wide;
}

// UTF-8 as Windows writes it: a lone surrogate is U+FFFD.
std::string ToUtf8(const char16_t* wide, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    char32_t code = wide[i];
    // Joins a high surrogate with the low one after it, if there is one; the ++i below consumes
    // that second unit.
    if (code >= 0xd800 && code < 0xdc00 && i + 1 < count && wide[i + 1] >= 0xdc00 &&
        wide[i + 1] < 0xe000) {
      code = 0x10000 + ((code - 0xd800) << 10) + (wide[++i] - 0xdc00);
    } else if (code >= 0xd800 && code < 0xe000) {
      code = kReplacement;
    }
    if (code < 0x80) {
      text.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      text.push_back(static_cast<char>(0xc0 | code >> 6));
      text.push_back(static_cast<char>(0x80 | (code & 0x3f)));
    } else if (code < 0x10000) {
      text.push_back(static_cast<char>(0xe0 | code >> 12));
      text.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3f)));
      text.push_back(static_cast<char>(0x80 | (code & 0x3f)));
    } else {
      text.push_back(static_cast<char>(0xf0 | code >> 18));
      text.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3f)));
      text.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3f)));
      text.push_back(static_cast<char>(0x80 | (code & 0x3f)));
    }
  }
  return text;
}

// What the Win32 calls do with a whole result: with capacity 0 its size;
// otherwise it copied, or 0 when it does not fit.
template <typename Unit>
int Deliver(const std::basic_string<Unit>& result, Unit* out, int capacity) {
  const int size = static_cast<int>(result.size());
  if (capacity == 0) return size;
  // All or nothing: out is untouched unless the whole result fits, and no terminator is added.
  if (size > capacity) return 0;
  result.copy(out, result.size());
  return size;
}

}  // namespace

bool IsDBCSLeadByteEx(std::uint32_t code_page, unsigned char byte) {
  if (code_page == kCodePageUtf8) return false;
  const CodePageTable* table = TableOf(code_page);
  return table != nullptr && table->IsLead(byte);
}

int MultiByteToWideChar(std::uint32_t code_page, const char* text, int count, char16_t* wide,
                        int capacity) {
  if (count <= 0 || capacity < 0) return 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  if (code_page == kCodePageUtf8) return Deliver(FromUtf8(bytes, count), wide, capacity);
  const CodePageTable* table = TableOf(code_page);
  if (table == nullptr) return 0;
  std::u16string result;
  // Decode takes at least one byte, so the loop ends; count - i keeps it from reading past the
  // text.
  for (int i = 0; i < count;) {
    char16_t unit = 0;
    i += table->Decode(bytes + i, count - i, &unit);
    result.push_back(unit);
  }
  return Deliver(result, wide, capacity);
}

int WideCharToMultiByte(std::uint32_t code_page, const char16_t* wide, int count, char* text,
                        int capacity) {
  if (count <= 0 || capacity < 0) return 0;
  if (code_page == kCodePageUtf8) return Deliver(ToUtf8(wide, count), text, capacity);
  const CodePageTable* table = TableOf(code_page);
  if (table == nullptr) return 0;
  std::string result;
  // Surrogate pairs are not joined here: each half is looked up alone and gives its own result.
  for (int i = 0; i < count; ++i) {
    unsigned char bytes[2];
    result.append(reinterpret_cast<const char*>(bytes),
                  static_cast<std::size_t>(table->Encode(wide[i], bytes)));
  }
  return Deliver(result, text, capacity);
}

}  // namespace nirevo::platform::native
