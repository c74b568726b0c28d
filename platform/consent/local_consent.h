#pragma once
// LocalConsent: the consent manager of desktop runs. The form is a real dialog drawn with the
// engine UI (content/ui/ConsentDialog.json, node "ConsentDialog": the privacy text and the
// buttons "AcceptButton" and "DeclineButton"), the same in a window and headless, so automation
// can click it like a player.
// - A preset answer (the command line's --consent) answers every form at once: pause, resume and
//   callback run inside InitUMP, and no dialog is built. answer() reports it before any form
//   asked (a run that starts in a scene past the consent step).
// - The answer is stored under kStoreKey ("accept" / "decline"); a stored text that is neither is
//   logged and the form is asked again.
// - A dialog that cannot be built, or that a scene load removes, closes the form unanswered
//   (unknown): the game goes on rather than waiting for a form nobody can see.
// - InitUMP while the form is up adds its callback to the same form.
#include <optional>
#include <vector>

#include "platform/consent/consent_service.h"

namespace gr {
class Engine;
class Node;
}  // namespace gr

namespace platform {

class ConsentForm;

class LocalConsent final : public ConsentService {
 public:
  static constexpr const char* kStoreKey = "ConsentStatus";
  static constexpr const char* kFormPrefab = "ui/ConsentDialog";
  static constexpr const char* kFormNode = "ConsentDialog";

  explicit LocalConsent(gr::Engine& engine, std::optional<ConsentAnswer> preset = std::nullopt);
  ~LocalConsent() override;
  LocalConsent(const LocalConsent&) = delete;
  LocalConsent& operator=(const LocalConsent&) = delete;

  void InitUMP(std::function<void()> callback, std::function<void()> pauseFunc,
               std::function<void()> resumeFunc) override;
  ConsentAnswer answer() const override;
  bool formShowing() const override { return showing_; }
  bool answerForm(ConsentAnswer answer) override;
  bool setAnswer(ConsentAnswer answer) override;

  std::optional<ConsentAnswer> preset() const { return preset_; }
  void setPreset(std::optional<ConsentAnswer> preset) { preset_ = preset; }
  int formsShown() const { return formsShown_; }
  gr::Node* formNode() const;

  // Called by the dialog when its node is destroyed.
  void formGone(ConsentForm* form);

 private:
  std::optional<ConsentAnswer> stored() const;
  bool buildForm();
  void dropForm();

  gr::Engine& engine_;
  std::optional<ConsentAnswer> preset_;
  std::optional<ConsentAnswer> current_;
  bool showing_ = false;
  int formsShown_ = 0;
  std::function<void()> resume_;
  std::vector<std::function<void()>> callbacks_;
  ConsentForm* form_ = nullptr;
};

}  // namespace platform
