#pragma once
// ConsentService: the privacy-consent manager as the start-up uses it (the game's UMPManager).
// - InitUMP shows the privacy consent form when the user still has to answer, calls pauseFunc
//   while the form covers the game and resumeFunc after it, and calls callback once consent
//   handling is over, also when no form was needed. Main thread only.
// - An answer (accept or decline) is remembered across launches, so a returning player sees no
//   form; "unknown" (the form closed unanswered) is not, and the next launch asks again.
// - The run's service is in its engine's record (platform::services(engine).consent()), put
//   there by the app or a test; nullptr when there is none.
#include <functional>
#include <optional>
#include <string_view>

namespace platform {

enum class ConsentAnswer { Unknown, Accept, Decline };

const char* toString(ConsentAnswer answer);  // "unknown", "accept", "decline"
std::optional<ConsentAnswer> consentAnswerFromString(std::string_view text);

class ConsentService {
 public:
  virtual ~ConsentService();

  virtual void InitUMP(std::function<void()> callback, std::function<void()> pauseFunc,
                       std::function<void()> resumeFunc) = 0;
  // The answer of this launch, else the remembered one; Unknown before any.
  virtual ConsentAnswer answer() const = 0;
  virtual bool formShowing() const = 0;
  // Answers the form on screen, as its buttons do. False (nothing changes) when no form is up.
  virtual bool answerForm(ConsentAnswer answer) = 0;
  // A change of mind outside the form (the settings' privacy switch): remembered like a form's
  // answer. Unknown is refused (false).
  virtual bool setAnswer(ConsentAnswer answer) = 0;
};

}  // namespace platform
