#pragma once
// A controller's plain automation fields, listed once beside its class and expanded twice: into
// the member declarations (GR_DECLARE_FIELD, here, so class headers need not include the
// registry) and into their registrations (GR_REGISTER_FIELDS, registry.h).
//
//   // ControlSkyBox's plain fields, reachable by automation as "ControlSkyBox.<name>".
//   // (Every line of the list but its last ends in a backslash.)
//   #define CONTROLSKYBOX_FIELDS(X)
//     X(int, count_frame, 0)
//     X(bool, isDimming, true) /* a comment stays beside its entry */
//
//   class ControlSkyBox : public gr::Behaviour {
//    public:
//     CONTROLSKYBOX_FIELDS(GR_DECLARE_FIELD)
//     ...
//
//   auto c = registry.controller("ControlSkyBox", &ControlSkyBox::Instance);
//   GR_REGISTER_FIELDS(c, CONTROLSKYBOX_FIELDS);
//
// - An entry is X(type, name, default) and declares `type name = default;`. The default may hold
//   commas ({1, 2, 3}); write {} for a value-initialized member. A type with a comma needs an
//   alias first (using Lights = std::array<int, 4>).
// - A field added to the list is reachable by get/set under its member name, with its member's
//   type; a const member is read-only. Comments inside the list are /* */ (a // comment would
//   swallow the line's backslash).
// - Only plain data members belong in a list: computed fields and methods are registered by
//   hand beside GR_REGISTER_FIELDS.

#define GR_DECLARE_FIELD(type, name, ...) type name = __VA_ARGS__;
