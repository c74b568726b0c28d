#pragma once
// ServiceRecord: the engine's slot for the outside services of its run (ads, analytics, remote
// configuration, consent, ...). Those live a layer above the engine (platform::Services derives
// from this), so the engine owns the record without knowing what is in it.
// - One record per engine, never a process global: two engines in one process each reach only
//   their own services.
// - The engine destroys its record after the scene's teardown (every onDestroy has run) and
//   before the scene, the HTTP client and the job queue, which services still use as they close.
namespace gr {

class ServiceRecord {
 public:
  ServiceRecord() = default;
  virtual ~ServiceRecord() = default;
  ServiceRecord(const ServiceRecord&) = delete;
  ServiceRecord& operator=(const ServiceRecord&) = delete;
};

}  // namespace gr
