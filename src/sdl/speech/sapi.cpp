// The voice on Windows: SAPI, the speech service every Windows has, with
// an Italian voice when one is installed and the system's own otherwise.
#include <windows.h>
// sapi.h needs the types windows.h declares.
#include <sapi.h>

#include <string>

#include "sdl/speech/voice_worker.h"

namespace tramberla::sdl {
namespace {

std::wstring wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string hresult_text(HRESULT hr) {
  char buf[32];
  wsprintfA(buf, "0x%08lX", static_cast<unsigned long>(hr));
  return buf;
}

class SapiService : public VoiceService {
 public:
  ~SapiService() override {
    if (voice_) voice_->Release();
    if (com_) CoUninitialize();
  }

  std::string open() override {
    // COM for this thread alone: the worker's, not the window's.
    const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    com_ = SUCCEEDED(init);
    const HRESULT hr =
        CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice, reinterpret_cast<void**>(&voice_));
    if (FAILED(hr) || !voice_) {
      voice_ = nullptr;
      return "SAPI non offre una voce: errore " + hresult_text(hr);
    }
    choose_italian_voice();
    return {};
  }

  void say(const std::string& text) override {
    const std::wstring w = wide(text);
    voice_->Speak(w.c_str(), SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML, nullptr);
  }

  void stop() override { voice_->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr); }

 private:
  // Italian is language 410 (hexadecimal) among the voices' attributes.
  void choose_italian_voice() {
    ISpObjectTokenCategory* category = nullptr;
    if (FAILED(CoCreateInstance(CLSID_SpObjectTokenCategory, nullptr, CLSCTX_ALL, IID_ISpObjectTokenCategory,
                                reinterpret_cast<void**>(&category)))) {
      return;
    }
    IEnumSpObjectTokens* tokens = nullptr;
    if (SUCCEEDED(category->SetId(SPCAT_VOICES, FALSE)) &&
        SUCCEEDED(category->EnumTokens(L"Language=410", nullptr, &tokens)) && tokens) {
      ISpObjectToken* token = nullptr;
      if (tokens->Next(1, &token, nullptr) == S_OK && token) {
        voice_->SetVoice(token);
        token->Release();
      }
      tokens->Release();
    }
    category->Release();
  }

  bool com_ = false;
  ISpVoice* voice_ = nullptr;
};

}  // namespace

std::unique_ptr<VoiceService> system_voice_service() { return std::make_unique<SapiService>(); }

}  // namespace tramberla::sdl
