// The title read crosses into the player's process: one open and one close
// per title, with one read (ANSI) or a few (UTF-16) between them.
#include "player/playlist_title.h"

#include <algorithm>

#include "platform/owned.h"

namespace nirevo::player {
namespace {

// Reads never cross a page boundary that the title itself does not: the
// page after the title's end may be unreadable.
constexpr std::uintptr_t kPageSize = 4096;
// The most bytes of one step; most titles end within the first.
constexpr std::size_t kWideStep = 512;

platform::OwnedProcess OpenPlayerProcess(PlayerChannel& player) {
  platform::Platform& platform = player.platform();
  std::uint32_t process_id = 0;
  platform.GetWindowThreadProcessId(player.window(), &process_id);
  return platform::OwnedProcess(platform,
                                platform.OpenProcess(platform::kProcessVmRead, process_id));
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xd800 && unit < 0xdc00; }

}  // namespace

int ReadPlaylistTitle(PlayerChannel& player, std::int32_t index,
                      char* buffer, std::size_t bytes) {
  std::uintptr_t address = player.AddressOperation(kOperationTitleAddress, index);
  if (address == 0) return 0;
  platform::OwnedProcess process = OpenPlayerProcess(player);
  if (!process) return 0;
  std::size_t bytes_read = 0;
  return player.platform().ReadProcessMemory(process.get(), address, buffer, bytes, &bytes_read)
             ? 1
             : 0;
}

bool ReadWideTitle(PlayerChannel& player, std::uintptr_t address, std::u16string* title) {
  platform::OwnedProcess process = OpenPlayerProcess(player);
  if (!process) return false;
  title->clear();
  char16_t step[kWideStep / sizeof(char16_t)];
  for (std::uintptr_t at = address; title->size() < kWideTitleLimit;) {
    const std::size_t wanted = (kWideTitleLimit - title->size()) * sizeof(char16_t);
    std::size_t bytes =
        std::min({sizeof step, static_cast<std::size_t>(kPageSize - at % kPageSize), wanted}) &
        ~std::size_t{1};
    if (bytes == 0) bytes = sizeof(char16_t);  // an odd address one byte before a page's end
    std::size_t bytes_read = 0;
    if (!player.platform().ReadProcessMemory(process.get(), at, step, bytes, &bytes_read)) {
      return false;
    }
    const std::size_t units = bytes / sizeof(char16_t);
    const char16_t* end = std::find(step, step + units, u'\0');
    title->append(step, static_cast<std::size_t>(end - step));
    if (end != step + units) return true;
    at += bytes;
  }
  if (IsHighSurrogate(title->back())) title->pop_back();
  return true;
}

bool TitleReader::Read(std::int32_t index, HeaderText* title) {
  if (form_ == Form::kAnsi) return ReadAnsi(index, title);
  const std::uintptr_t address = player_.AddressOperation(kOperationWideTitleAddress, index);
  if (address != 0) {
    form_ = Form::kWide;
    std::u16string wide;
    if (!ReadWideTitle(player_, address, &wide)) return false;
    *title = HeaderText::Wide(std::move(wide));
    return true;
  }
  // A player that offered no UTF-16 title has none for this entry, or does
  // not know the message; only an answer to the first title tells.
  if (form_ == Form::kWide || !player_.answered()) return false;
  form_ = Form::kAnsi;
  return ReadAnsi(index, title);
}

bool TitleReader::ReadAnsi(std::int32_t index, HeaderText* title) {
  TitleBuffer buffer;
  if (!ReadTitle(player_, index, buffer)) return false;
  std::string_view text = TitleText(buffer);
  if (ansi_code_page_ == 0) ansi_code_page_ = player_.platform().GetACP();
  if (text.size() == buffer.size()) {
    // No terminator within the read: the title is cut there, and a
    // double-byte character cut in two loses its first half too.
    std::size_t whole = 0;
    while (whole < text.size()) {
      const bool lead = player_.platform().IsDBCSLeadByteEx(
          ansi_code_page_, static_cast<unsigned char>(text[whole]));
      if (lead && whole + 1 == text.size()) break;
      whole += lead ? 2 : 1;
    }
    text = text.substr(0, whole);
  }
  *title = HeaderText::Ansi(std::string(text), ansi_code_page_);
  return true;
}

}  // namespace nirevo::player
