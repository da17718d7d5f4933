#include "executive/runtime_pins.h"

#include <algorithm>

#include "platform/kernel.h"

namespace {

// Runtime pins in the order they were constructed (static objects: program start).
std::vector<RuntimePinBase*>& registered() {
  static std::vector<RuntimePinBase*> pins;
  return pins;
}

}  // namespace

RuntimePinBase::RuntimePinBase(std::string name, VarType type, bool writes, const char* who, Where at)
    : name_(std::move(name)), type_(type), writes_(writes), who_(who), at_(at) {
  registered().push_back(this);
}

RuntimePinBase::~RuntimePinBase() {
  auto& pins = registered();
  pins.erase(std::remove(pins.begin(), pins.end(), this), pins.end());
}

void declare_runtime_pins(AppDecl& app) {
  for (RuntimePinBase* p : registered()) {
    app.access({p->name_, p->type_, p->writes_, p->who_, &p->raw_, p->at_, &p->stubbed_});
    platform::preempt_point();
  }
}

void unbind_runtime_pins() {
  for (RuntimePinBase* p : registered()) {
    p->raw_ = nullptr;
    p->stubbed_ = false;
  }
}
