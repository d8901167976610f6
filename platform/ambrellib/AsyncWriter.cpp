/*
 * A bounded queue between the encoding thread, which copies bytes in through Write, and one writer
 * thread, which takes chunks out in order and passes them to the protocol. One lock guards the
 * queue and its flags, and one condition variable signals every change to both sides.
 */
#include "AsyncWriter.h"

// The thread starts inside the initialiser list, so thread_ must stay the last member: Run uses
// the lock, the queue and the flags at once.
CAsyncWriter::CAsyncWriter(AmbrelURLContext* context) : context_(context), thread_([this] { Run(); }) {}

CAsyncWriter::~CAsyncWriter() { Finish(); }

bool CAsyncWriter::Write(const uint8_t* data, int size) {
  std::unique_lock<std::mutex> hold(lock_);
  // The limit is tested before adding, so the queue may exceed it by one chunk.
  changed_.wait(hold, [this] { return failed_ || queued_ < kMaxQueued; });
  if (failed_ || ending_) return false;
  chunks_.emplace_back(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
  queued_ += static_cast<size_t>(size);
  changed_.notify_all();
  return true;
}

bool CAsyncWriter::Finish() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    ending_ = true;
    changed_.notify_all();
  }
  // The test lets the destructor call Finish again after an explicit call.
  if (thread_.joinable()) thread_.join();
  return !Failed();
}

bool CAsyncWriter::Failed() {
  std::lock_guard<std::mutex> hold(lock_);
  return failed_;
}

void CAsyncWriter::Run() {
  for (;;) {
    std::string chunk;
    {
      std::unique_lock<std::mutex> hold(lock_);
      changed_.wait(hold, [this] { return ending_ || !chunks_.empty(); });
      if (chunks_.empty()) return;   // ending, all written
      chunk.swap(chunks_.front());
      chunks_.pop_front();
    }
    // The lock is released during the protocol call, so Write can go on queueing meanwhile.
    size_t done = 0;
    bool ok = true;
    while (ok && done < chunk.size()) {
      int left = static_cast<int>(chunk.size() - done);
      int n = context_->prot->url_write(context_, reinterpret_cast<unsigned char*>(&chunk[done]), left);
      if (n <= 0 || n > left) ok = false;
      else done += static_cast<size_t>(n);
    }
    std::lock_guard<std::mutex> hold(lock_);
    // Bytes are subtracted only now, so a chunk being written still counts towards the limit.
    queued_ -= chunk.size();
    if (!ok) {
      failed_ = true;
      chunks_.clear();
      queued_ = 0;
    }
    changed_.notify_all();
    if (failed_) return;
  }
}
