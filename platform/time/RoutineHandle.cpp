#include "platform/time/RoutineHandle.h"

#include "platform/time/Scheduler.h"

namespace bw {

bool RoutineHandle::done() const { return scheduler_ == nullptr || !scheduler_->is_running(serial_); }

}  // namespace bw
