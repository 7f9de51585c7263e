/*
 * Wraps the Windows Imaging Component calls the decoders share. Check turns a failed HRESULT into
 * a thrown Failure, so each step below either succeeds or throws. Factory creates the imaging
 * factory through COM, StreamOver presents bytes in memory as a stream, and DecoderFor chains the
 * two into an initialised decoder for one container format. ReasonText turns an HRESULT into the
 * English text for the error box: fixed wording for the listed imaging errors, otherwise the
 * system's message table, always followed by the code in hex.
 */
#include "wic_support_win32.h"

#include <cstdio>

namespace pictures::wic {

void Check(HRESULT result) {
  if (FAILED(result)) throw Failure{result};
}

ComRef<IWICImagingFactory> Factory() {
  ComRef<IWICImagingFactory> factory;
  // In-process only; throws when the call fails, as it does when COM is not initialised on this
  // thread.
  Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                         factory.OutVoid()));
  return factory;
}

ComRef<IWICStream> StreamOver(IWICImagingFactory& factory, std::string_view data) {
  ComRef<IWICStream> stream;
  Check(factory.CreateStream(stream.Out()));
  // WIC reads but never writes through this pointer.
  auto* bytes = reinterpret_cast<BYTE*>(const_cast<char*>(data.data()));
  Check(stream->InitializeFromMemory(bytes, static_cast<DWORD>(data.size())));
  return stream;
}

ComRef<IWICBitmapDecoder> DecoderFor(IWICImagingFactory& factory, const GUID& container,
                                     std::string_view data) {
  ComRef<IWICStream> stream = StreamOver(factory, data);
  ComRef<IWICBitmapDecoder> decoder;
  // The decoder is chosen by the container GUID given, not by looking at the data; metadata is
  // read only when asked for.
  Check(factory.CreateDecoder(container, nullptr, decoder.Out()));
  Check(decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand));
  return decoder;
}

namespace {

// Several codes share one wording; nullptr sends ReasonText on to the system message table.
const char* DecoderReason(HRESULT result) {
  switch (result) {
    case WINCODEC_ERR_UNKNOWNIMAGEFORMAT:
    case WINCODEC_ERR_COMPONENTNOTFOUND:
      return "Not a picture of the expected format";
    case WINCODEC_ERR_BADHEADER:
      return "The picture's header is damaged";
    case WINCODEC_ERR_BADIMAGE:
    case WINCODEC_ERR_BADSTREAMDATA:
      return "The picture's data is damaged";
    case WINCODEC_ERR_STREAMREAD:
    case WINCODEC_ERR_STREAMNOTAVAILABLE:
      return "The picture's data ends early";
    case WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT:
    case WINCODEC_ERR_UNSUPPORTEDOPERATION:
      return "The picture's kind of pixels is not supported";
    default:
      return nullptr;
  }
}

}  // namespace

std::string Utf8(std::wstring_view text) {
  // Empty text returns at once, so both conversion calls get a non-zero length: the first
  // measures, the second fills.
  if (text.empty()) return {};
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                        nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), bytes, nullptr,
                      nullptr);
  return utf8;
}

std::string SystemMessage(DWORD code) {
  // In English, as every other part of these texts; in the system's language where it has no English.
  wchar_t* text = nullptr;
  DWORD length = 0;
  // Language 0 lets the system choose its own order of languages when it has no US English text;
  // FORMAT_MESSAGE_ALLOCATE_BUFFER makes it allocate the text, hence the pointer's address passed
  // as the buffer and the LocalFree below.
  for (const DWORD language : {DWORD{MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}, DWORD{0}}) {
    length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, language, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length != 0) break;
  }
  // If both lookups fail, text stays null and length 0, giving an empty reason.
  std::wstring reason(text ? text : L"", length);
  LocalFree(text);
  // The message table ends its texts with a full stop and a line break; the error box adds its own.
  while (!reason.empty() &&
         (reason.back() == L'\r' || reason.back() == L'\n' || reason.back() == L' ' || reason.back() == L'.'))
    reason.pop_back();
  return Utf8(reason);
}

std::string ReasonText(HRESULT result) {
  char code[32];
  // The code as eight upper-case hex digits, e.g. E_FAIL becomes 0x80004005.
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  if (const char* reason = DecoderReason(result)) return std::string(reason) + " (" + code + ")";
  std::string reason = SystemMessage(static_cast<DWORD>(result));
  // With no wording from either source, the text is "Error" followed by the code.
  if (reason.empty()) reason = "Error";
  return reason + " (" + code + ")";
}

}  // namespace pictures::wic
