/*
 * Hands frames from the caller to an encoder thread through a short queue; lock_ guards the queue
 * and the state flags, and changed_ wakes either side. Submit adds frames, Run takes them in order
 * and Encode writes the resulting packets. A failure is kept in error_ and reaches the caller
 * through the next Submit or Finish. Finish must be called to get the last packets out.
 */
#include "EncodeThread.h"

#include "OutputFile.h"

// thread_ is declared last in the class, so the queue, lock and flags exist before Run starts
// using them.
CEncodeThread::CEncodeThread(AVCodecContext* encoder, AVStream* stream, COutputFile& output)
    : encoder_(encoder), stream_(stream), output_(output), thread_([this] { Run(); }) {}

// Without a Finish (the run failed elsewhere) the queued frames are dropped unencoded.
CEncodeThread::~CEncodeThread() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // After a Finish ending_ is already true, so this stays false.
    abandoned_ = !ending_;
    ending_ = true;
    changed_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
  for (AVFrame* f : queue_) av_frame_free(&f);
}

// The content is moved before the wait, so the caller's frame is empty even when the encoder's
// failure is returned; only a failed allocation leaves it intact.
bool CEncodeThread::Submit(AVFrame* frame, std::string& error) {
  AVFrame* queued = av_frame_alloc();
  if (!queued) {
    error = "Out of memory.";
    return false;
  }
  av_frame_move_ref(queued, frame);
  std::unique_lock<std::mutex> hold(lock_);
  changed_.wait(hold, [this] { return failed_ || queue_.size() < kMaxQueued; });
  if (failed_) {
    av_frame_free(&queued);
    error = error_;
    return false;
  }
  queue_.push_back(queued);
  changed_.notify_all();
  return true;
}

bool CEncodeThread::Finish(std::string& error) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    ending_ = true;
    changed_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
  std::lock_guard<std::mutex> hold(lock_);
  if (failed_) error = error_;
  return !failed_;
}

// After a failed frame the loop keeps taking and freeing frames until it is told to end.
void CEncodeThread::Run() {
  AvPacketPtr packet(av_packet_alloc());
  std::string error;
  bool ok = packet != nullptr;
  if (!ok) error = "Out of memory.";
  for (;;) {
    AVFrame* frame = nullptr;
    {
      std::unique_lock<std::mutex> hold(lock_);
      changed_.wait(hold, [this] { return ending_ || !queue_.empty(); });
      // Tested before the queue, whose remaining frames the destructor frees after the join.
      if (abandoned_) return;
      if (queue_.empty()) break;   // ending: what was queued is encoded
      frame = queue_.front();
      queue_.pop_front();
      changed_.notify_all();
    }
    // Runs without the lock, so Submit can queue more meanwhile.
    if (ok) ok = Encode(frame, packet.get(), error);
    av_frame_free(&frame);
    if (!ok) {
      std::lock_guard<std::mutex> hold(lock_);
      failed_ = true;
      error_ = error;
      changed_.notify_all();
    }
  }
  // A null frame starts the encoder's flush, which releases its delayed packets.
  if (ok && !Encode(nullptr, packet.get(), error)) {
    std::lock_guard<std::mutex> hold(lock_);
    failed_ = true;
    error_ = error;
  }
}

bool CEncodeThread::Encode(AVFrame* frame, AVPacket* packet, std::string& error) {
  int r = avcodec_send_frame(encoder_, frame);
  if (r < 0) {
    error = "Video encoding failed: " + AvErrorText(r) + ".";
    return false;
  }
  for (;;) {
    r = avcodec_receive_packet(encoder_, packet);
    // EAGAIN means that the encoder wants another frame, EOF that the flush is complete.
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r < 0) {
      error = "Video encoding failed: " + AvErrorText(r) + ".";
      return false;
    }
    size_t size = 0;
    const uint8_t* stats = av_packet_get_side_data(packet, AV_PKT_DATA_QUALITY_STATS, &size);
    // The first four bytes hold the quality, lowest byte first, scaled by FF_QP2LAMBDA (118): 236
    // becomes 2.
    if (stats && size >= 4)
      quality_ = static_cast<float>(stats[0] | stats[1] << 8 | stats[2] << 16 | stats[3] << 24) / FF_QP2LAMBDA;
    if (!output_.Write(packet, encoder_, stream_, error)) return false;
  }
}
