// The records' file: found beside the preferences, read bounded, written atomically, and a
// damaged file's bytes kept aside before anything replaces them.
#include <system_error>
#include <utility>

#include "platform/file_io.h"
#include "platform/preferences.h"
#include "records/records_file.h"

namespace Corvanta::Tessellon::Records {

namespace fs = std::filesystem;

std::optional<fs::path> FileFor(const Platform::Preferences& preferences) {
  if (!preferences.FilePath()) return std::nullopt;
  return preferences.FilePath()->parent_path() / kFileName;
}

RecordsFile::RecordsFile(fs::path file) : _file(std::move(file)) {
  using Platform::FileIO::ReadStatus;
  const Platform::FileIO::ReadResult read = Platform::FileIO::ReadRegularFile(_file, kMaxFileBytes);
  const std::string shown = "records file \"" + _file.string() + "\" ";
  switch (read.status) {
    case ReadStatus::Missing:
      return;  // no game finished yet
    case ReadStatus::Unreadable:
    case ReadStatus::NotRegular:
      _unreadable = true;
      _warning = shown + read.error + "; the records are not kept until it can be read";
      return;
    case ReadStatus::TooLarge:
      _damaged = _tooLarge = true;
      _warning = shown + read.error + "; it is set aside at the next save";
      return;
    case ReadStatus::Read:
      break;
  }
  Parsed parsed = FromText(read.bytes);
  _records = std::move(parsed.records);
  if (parsed.damage.empty()) return;
  _damaged = true;
  _warning = shown + parsed.damage + "; a copy of it is kept at the next save";
}

bool RecordsFile::Add(FinishedGame game, std::string* error) {
  _records.Add(std::move(game));
  return Save(error);
}

bool RecordsFile::Save(std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (_unreadable) return fail("the file could not be read, so it is kept as it is");
  if (_damaged) {
    // What the damaged file held is kept, whole and on disk, before anything replaces it. A
    // link's target is not the game's to move or replace.
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(_file, ec);
    if (fs::is_symlink(status))
      return fail("it is a symbolic link to a damaged file, which is left as it is");
    std::string why;
    if (!ec && fs::is_regular_file(status)) {
      const bool kept = _tooLarge ? Platform::FileIO::SetAside(_file, ".damaged", &why).has_value()
                                  : Platform::FileIO::KeepCopy(_file, ".damaged", &why).has_value();
      if (!kept) return fail("the damaged file could not be kept aside (" + why + ")");
    }
    _damaged = _tooLarge = false;  // its bytes are safe: once is enough
  }
  std::string why;
  if (!Platform::FileIO::WriteAtomically(_file, ToText(_records), &why)) return fail(why);
  return true;
}

}  // namespace Corvanta::Tessellon::Records
