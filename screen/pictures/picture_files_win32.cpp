/*
 * Loads the built-in pictures from the running program's RCDATA resources and picture files from
 * disk, and decodes JPEGs into RgbImage and logos into BgraImage. ResourceOf maps each
 * BuiltInPicture to its resource number and to the name used in error texts. ReadWholeFile
 * supplies a file's bytes and refuses files above kMaxPictureFileBytes before reading them. File
 * bytes pass RequireUsableJpeg or RequireUsableLogo before decoding, while built-in bytes go
 * straight to the decoder. Decoder errors are rethrown as PictureError kDamaged, with texts that
 * begin with the picture's shown name.
 */
#include "picture_files_win32.h"

#include <windows.h>

#include "picture_resources.h"
#include "wic_support_win32.h"

namespace pictures {
namespace {

// Pairs a resource number with the name that error texts give the picture.
struct Resource {
  int id;
  const char* name;  // as the log shows it
};

Resource ResourceOf(BuiltInPicture picture) {
  switch (picture) {
    case BuiltInPicture::kUnitScore:
      return {SCREEN_PICTURE_UNIT_SCORE, "unit_score.jpg"};
    case BuiltInPicture::kScore:
      return {SCREEN_PICTURE_SCORE, "score.jpg"};
    case BuiltInPicture::kSplash:
      return {SCREEN_PICTURE_SPLASH, "splash.jpg"};
    case BuiltInPicture::kLogo:
      return {SCREEN_PICTURE_LOGO, "logo.gif"};
  }
  // A value outside the four enumerators falls through the switch and gets the logo's resource.
  return {SCREEN_PICTURE_LOGO, "logo.gif"};
}

// Must run right after the failing call, because GetLastError reports the thread's most recent
// error and any call in between can replace it. When the system has no text for the code, the
// result is "Error 5" for code 5.
std::string LastErrorText() {
  const DWORD code = GetLastError();
  std::string text = wic::SystemMessage(code);
  return text.empty() ? "Error " + std::to_string(code) : text;
}

// The whole file; PictureError with the system's reason when it cannot be read.
std::string ReadWholeFile(const std::wstring& path) {
  const std::string shown = wic::Utf8(path);
  // FILE_SHARE_WRITE lets the open succeed while another process holds the file open for writing.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw PictureError(PictureFault::kUnreadable, shown + ": " + LastErrorText());
  std::string bytes;
  LARGE_INTEGER size{};
  bool read = GetFileSizeEx(file, &size) != 0;
  // The size is checked before the buffer is allocated, so an oversized file never gets a buffer
  // of its own size.
  if (read && static_cast<std::uint64_t>(size.QuadPart) > kMaxPictureFileBytes) {
    CloseHandle(file);
    throw PictureError(PictureFault::kTooLarge, shown + ": " + std::to_string(size.QuadPart) + " bytes");
  }
  if (read) {
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD got = 0;
    // A single ReadFile call; the buffer is then cut to the count actually read, so a short read
    // gives fewer bytes rather than a zero-filled tail.
    read = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) != 0;
    bytes.resize(got);
  }
  // The reason is taken before CloseHandle, which could replace the thread's last error.
  const std::string reason = read ? std::string() : LastErrorText();
  CloseHandle(file);
  if (!read) throw PictureError(PictureFault::kUnreadable, shown + ": " + reason);
  return bytes;
}

RgbImage DecodeJpegShown(std::string_view bytes, const std::string& shown, int min_width, int min_height) {
  try {
    return DecodeJpeg(bytes, min_width, min_height);
  } catch (const JpegError& e) {
    throw PictureError(PictureFault::kDamaged, shown + ": " + e.what());
  }
}

BgraImage DecodeLogoShown(std::string_view bytes, const std::string& shown) {
  try {
    return DecodeLogo(bytes);
  } catch (const DecodeError& e) {
    throw PictureError(PictureFault::kDamaged, shown + ": " + e.what());
  }
}

}  // namespace

std::string_view BuiltInBytes(BuiltInPicture picture) {
  const Resource resource = ResourceOf(picture);
  HMODULE program = GetModuleHandleW(nullptr);
  // The type argument 10 is RT_RCDATA, as the inline note says.
  HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(resource.id), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  HGLOBAL loaded = found ? LoadResource(program, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes)
    throw PictureError(PictureFault::kUnreadable, std::string(resource.name) + ": not built into the program");
  // LockResource needs no release, and the size comes from the resource itself rather than from a
  // terminator.
  return {static_cast<const char*>(bytes), SizeofResource(program, found)};
}

RgbImage LoadJpeg(BuiltInPicture picture, int min_width, int min_height) {
  // Built-in bytes go to the decoder without RequireUsableJpeg; only the file loaders run that
  // check.
  return DecodeJpegShown(BuiltInBytes(picture), ResourceOf(picture).name, min_width, min_height);
}

RgbImage LoadJpegFile(const std::wstring& path, int min_width, int min_height) {
  const std::string bytes = ReadWholeFile(path);
  // The check runs before the decoder, so a cut, oversized or non-JPEG file is refused with its
  // own fault instead of the decoder's kDamaged.
  RequireUsableJpeg(bytes, wic::Utf8(path));
  return DecodeJpegShown(bytes, wic::Utf8(path), min_width, min_height);
}

BgraImage LoadLogo(BuiltInPicture picture) {
  return DecodeLogoShown(BuiltInBytes(picture), ResourceOf(picture).name);
}

BgraImage LoadLogoFile(const std::wstring& path) {
  const std::string bytes = ReadWholeFile(path);
  RequireUsableLogo(bytes, wic::Utf8(path));
  return DecodeLogoShown(bytes, wic::Utf8(path));
}

}  // namespace pictures
