/*
 * Finds out whether a routine is over by its serial.
 */
#include "platform/time/RoutineHandle.h"

#include "platform/time/Scheduler.h"

namespace bw {

bool RoutineHandle::ended() const { return !scheduler_->is_running(serial_); }

}  // namespace bw
