// The body of a background thread run by a CWorkerThread holder.
#pragma once

#include <stdint.h>

class CWorkerThreadBase;

class CWorkerRunnable {
public:
  virtual ~CWorkerRunnable() = default;
  // Asks the thread to finish soon; may be called from any thread.
  virtual void Stop() = 0;
  // Called just before the holder terminates the thread by force.
  virtual void BeforeTerminate() {}
  // The thread's body; its result becomes the thread's result.
  virtual uint32_t Run(uint32_t argument, CWorkerThreadBase* holder) = 0;
};
