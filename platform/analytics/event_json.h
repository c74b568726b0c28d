#pragma once
// The JSON forms of events: one event as the queue stores it and the collector receives it,
//   {"id":"3f9c…-17","kind":"analytics","name":"btn_click","params":{"id_click":"play_home"},
//    "time":1718000000.25}
// (whole-number parameters are JSON integers, numbers have a fraction or exponent, texts are
// strings; parameter order is kept), a batch {"events":[…]}, and the collector's answer
// {"ack":["<id>", …]} naming the events it has stored.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/analytics_event.h"

namespace platform {

std::string eventToJson(const AnalyticsEvent& event);
std::optional<AnalyticsEvent> eventFromJson(std::string_view text, std::string* reason);
// Joins stored event texts into a batch body without parsing them again.
std::string batchBody(const std::vector<std::string>& eventTexts);
// The acknowledged ids of a collector answer; nullopt when the answer is not of that shape.
std::optional<std::vector<std::string>> ackedIds(std::string_view body, std::string* reason);

}  // namespace platform
