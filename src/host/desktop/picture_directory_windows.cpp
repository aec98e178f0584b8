// Where F12 saves its pictures on Windows: the current folder, unless that
// is the user's profile folder or cannot be written; then the user's
// Pictures folder.
#include <io.h>
#include <shlobj.h>
#include <windows.h>

#include <filesystem>

#include "host/desktop/picture_directory.h"
#include "platform/windows_text.h"

namespace bke {

namespace {

// Two paths name one folder when they lie on one volume under one file id
// (Windows has no inode numbers: stat gives 0 for every folder).
bool SameDirectory(const std::wstring& a, const std::wstring& b) {
  auto id = [](const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
    const HANDLE folder =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) return false;
    const bool got = GetFileInformationByHandle(folder, &info) != 0;
    CloseHandle(folder);
    return got;
  };
  BY_HANDLE_FILE_INFORMATION ia{}, ib{};
  return id(a, ia) && id(b, ib) && ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

std::wstring PicturesFolder() {
  PWSTR path = nullptr;
  std::wstring folder;
  if (SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &path) == S_OK)
    folder = path;
  CoTaskMemFree(path);
  return folder;
}

}  // namespace

PictureDirectory ChoosePictureDirectory(const std::function<const char*(const char*)>& getEnv,
                                        std::vector<std::string>&) {
  const char* home = getEnv("USERPROFILE");
  const bool inHome = home && *home && SameDirectory(L".", WideText(home));
  if (!inHome && ::_waccess(L".", 2) == 0) return {".", false};
  const std::wstring pictures = PicturesFolder();
  if (pictures.empty()) return {".", false};
  std::error_code made;
  std::filesystem::create_directories(std::filesystem::path(pictures), made);
  if (made) return {".", false};
  return {Utf8Text(pictures), true};
}

}  // namespace bke
