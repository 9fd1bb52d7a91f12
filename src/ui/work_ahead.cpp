#include "ui/work_ahead.h"

#include <sched.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QtGlobal>

namespace orbalon::ui {

namespace {

// The processors the caller may run on, less the one it is on now; false
// when that leaves none (or the system does not say).
bool OtherProcessors(cpu_set_t* set) {
  CPU_ZERO(set);
  if (sched_getaffinity(0, sizeof *set, set) != 0 || CPU_COUNT(set) < 2) return false;
  const int here = sched_getcpu();
  if (here < 0 || here >= CPU_SETSIZE || !CPU_ISSET(here, set)) return false;
  CPU_CLR(here, set);
  return true;
}

}  // namespace

bool MayWorkAhead() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  struct stat socket {};
  return !runtime.isEmpty() && stat((runtime + "/bus").constData(), &socket) == 0 &&
         S_ISSOCK(socket.st_mode);
}

WorkAhead::WorkAhead(std::function<void()> work) : work_(std::move(work)) {
  if (!MayWorkAhead()) return;
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return;
  cpu_set_t others;
  const bool elsewhere =
      OtherProcessors(&others) && pthread_attr_setaffinity_np(&attr, sizeof others, &others) == 0;
  started_ = pthread_create(&thread_, &attr, &WorkAhead::Run, this) == 0;
  // Processors the system will not give the thread after all are no reason
  // not to work ahead.
  if (!started_ && elsewhere) started_ = pthread_create(&thread_, nullptr, &WorkAhead::Run, this) == 0;
  pthread_attr_destroy(&attr);
}

WorkAhead::~WorkAhead() {
  if (started_) pthread_join(thread_, nullptr);
}

void* WorkAhead::Run(void* self) {
  static_cast<WorkAhead*>(self)->work_();
  return nullptr;
}

}  // namespace orbalon::ui
