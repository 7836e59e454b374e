// blocking_call.cpp  the worker ends the local loop with a queued call, so an end that comes
// before the loop starts is not lost. Workers stay for the next call: starting a thread
// costs little, except while a library loads, which holds every new thread up.
#include "platform/blocking_call.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace qv {
namespace {

class Workers {
 public:
  // Never destroyed: a worker still busy when the process ends is simply ended with it.
  static Workers& Instance() {
    static Workers* workers = new Workers;
    return *workers;
  }

  // False when no worker could take the job. `finish` runs once the worker counts as free
  // again, so a caller told the job is done finds it free for the next one.
  bool Run(std::function<void()> work, std::function<void()> finish) {
    std::lock_guard guard(lock_);
    jobs_.push_back({std::move(work), std::move(finish)});
    if (idle_ >= jobs_.size()) {
      wake_.notify_one();
      return true;
    }
    if (Start()) return true;
    jobs_.pop_back();
    return false;
  }

  void Prepare() {
    std::lock_guard guard(lock_);
    if (idle_ == 0) Start();
  }

 private:
  // Counted free from here: the new thread takes the first job waiting.
  bool Start() {
    try {
      std::thread(&Workers::Loop, this).detach();
    } catch (const std::system_error&) {
      return false;
    }
    ++idle_;
    return true;
  }

  void Loop() {
    std::unique_lock lock(lock_);
    for (;;) {
      wake_.wait(lock, [this] { return !jobs_.empty(); });
      --idle_;
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job.work();
      lock.lock();
      ++idle_;
      lock.unlock();
      job.finish();
      lock.lock();
    }
  }

  struct Job {
    std::function<void()> work, finish;
  };

  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::size_t idle_ = 0;
};

}  // namespace

// What the worker and the waiting caller share; the worker may still hold it when the
// caller has gone.
struct CallState {
  std::atomic<bool> done{false};
  std::exception_ptr failure;
  QEventLoop* loop = nullptr;  // touched on the UI thread only
};

void RunBlockingCall(const std::function<void()>& work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread()) {
    work();
    return;
  }
  auto state = std::make_shared<CallState>();
  const bool handedOver = Workers::Instance().Run(
      [&work, state] {
        try {
          work();
        } catch (...) {
          state->failure = std::current_exception();
        }
      },
      [state, app] {
        state->done.store(true);
        QMetaObject::invokeMethod(app, [state] {
          if (state->loop) state->loop->quit();
        }, Qt::QueuedConnection);
      });
  if (!handedOver) {
    work();  // no thread to be had: the window waits, the work is still done
    return;
  }
  QEventLoop loop;
  state->loop = &loop;
  while (!state->done.load()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  state->loop = nullptr;
  if (state->failure) std::rethrow_exception(state->failure);
}

void PrepareBlockingCalls() { Workers::Instance().Prepare(); }

}  // namespace qv
