// The GL view with a real window on an X server (Xvfb): the same SDL view
// class as the headless one, on SDL's x11 driver.
//
// The test starts its own Xvfb and runs the checks in a child process (this
// test program again, filtered to this test), so the window-system choice of
// the other tests is left alone.

#include <GLES2/gl2.h>
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCSet.h"
#include "platform/linux/CCApplication.h"
#include "platform/linux/CCEGLView.h"
#include "testkit/Pixels.h"
#include "text_input_node/CCIMEDelegate.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

extern char** environ;

using namespace engine2d;

namespace {

constexpr const char* kChildFlag = "FARM_GLVIEW_X11_CHILD";
constexpr const char* kTestName = "GLViewUnderXvfb.WindowClearsReadsBackAndTakesInput";

std::string findProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

// Reads what arrives on `fd` until EOF or the deadline; false on timeout.
bool readUntilClosed(int fd, std::string& out, std::chrono::steady_clock::time_point deadline,
                     bool stopAtNewline = false) {
  char buf[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int r = poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    const ssize_t n = read(fd, buf, sizeof(buf));
    if (n <= 0) return true;
    out.append(buf, static_cast<size_t>(n));
    if (stopAtNewline && out.find('\n') != std::string::npos) return true;
  }
}

// Waits for `pid` up to `seconds`; kills it when it does not finish. Returns
// the wait status, or -1 when it had to be killed.
int waitBounded(pid_t pid, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

// An X server of our own for the length of the test.
class Xvfb {
 public:
  bool start(const std::string& program, std::string& error) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
      error = "pipe failed";
      return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The server writes its display number to fd 3 once it accepts clients.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {program, "-displayfd", "3",         "-screen",
                                     "0",     "640x480x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
      close(fds[0]);
      pid_ = -1;
      error = "cannot start " + program + ": " + std::strerror(rc);
      return false;
    }
    std::string number;
    const bool ok =
        readUntilClosed(fds[0], number, std::chrono::steady_clock::now() + std::chrono::seconds(15),
                        /*stopAtNewline=*/true);
    close(fds[0]);
    const size_t nl = number.find('\n');
    if (!ok || nl == std::string::npos || nl == 0) {
      error = "Xvfb did not report a display within 15 s";
      return false;
    }
    display_ = ":" + number.substr(0, nl);
    return true;
  }

  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitBounded(pid_, 5.0);  // forced when it does not go by itself
    }
  }

  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

class TouchLog : public CCObject, public CCTouchDelegate {
 public:
  std::vector<CCPoint> began;
  bool ccTouchBegan(CCTouch* t, CCEvent*) override {
    began.push_back(t->getLocationInView());
    return true;
  }
};

class TextLog : public CCIMEDelegate {
 public:
  std::string text;
  bool canAttachWithIME() override { return true; }
  bool canDetachWithIME() override { return true; }
  void insertText(const char* s, int len) override { text.append(s, static_cast<size_t>(len)); }
};

// The checks, run in the child with DISPLAY pointing at the Xvfb.
void checkWindowedView() {
  CCEGLView* view = CCEGLView::sharedOpenGLView();
  ASSERT_TRUE(view->isOpenGLReady());
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  EXPECT_FALSE(view->isHeadless());
  view->setFrameSize(480, 320);
  ASSERT_EQ(view->getFrameSize().width, 480);

  glViewport(0, 0, 480, 320);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  view->swapBuffers();
  for (auto [x, y] : {std::pair{240, 160}, {0, 0}, {479, 0}, {0, 319}, {479, 319}}) {
    testkit::expectPixel(x, y, {255, 0, 0, 255});
  }

  // A mouse press and typed text through the window system's event queue.
  CCPoolManager::purgePoolManager();
  CCTouchDispatcher* dispatcher = new CCTouchDispatcher();
  ASSERT_TRUE(dispatcher->init());
  TouchLog* touches = new TouchLog();
  dispatcher->addTargetedDelegate(touches, 0, true);
  view->setTouchDelegate(dispatcher);
  view->setDesignResolutionSize(240, 160, kResolutionShowAll);  // scale 2
  TextLog field;
  ASSERT_TRUE(field.attachWithIME());
  view->setIMEKeyboardState(true);

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = view->getWindowID();
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = 100;
  e.button.y = 60;
  SDL_PushEvent(&e);
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  t.text.windowID = view->getWindowID();
  SDL_strlcpy(t.text.text, "ok", sizeof(t.text.text));
  SDL_PushEvent(&t);
  CCApplication::sharedApplication()->pumpEvents();

  ASSERT_EQ(touches->began.size(), 1u);
  EXPECT_FLOAT_EQ(touches->began[0].x, 50);
  EXPECT_FLOAT_EQ(touches->began[0].y, 30);
  EXPECT_EQ(field.text, "ok");

  int id = 0;
  float x = 0, y = 0;
  view->handleTouchesCancel(1, &id, &x, &y);
  view->setIMEKeyboardState(false);
  field.detachWithIME();
  view->setTouchDelegate(nullptr);
  dispatcher->removeAllDelegates();
  dispatcher->release();
  touches->release();
  CCPoolManager::purgePoolManager();
  view->end();
}

}  // namespace

TEST(GLViewUnderXvfb, WindowClearsReadsBackAndTakesInput) {
  if (std::getenv(kChildFlag) != nullptr) {
    checkWindowedView();
    return;
  }

  const std::string xvfb = findProgram("Xvfb");
  if (xvfb.empty()) {
    GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb); the windowed view is untested";
  }
  Xvfb server;
  std::string error;
  ASSERT_TRUE(server.start(xvfb, error)) << error;

  // Environment of the child: ours with the display, the x11 driver and the flag.
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("SDL_VIDEODRIVER=", 0) == 0 ||
        entry.rfind("WAYLAND_DISPLAY=", 0) == 0 || entry.rfind("GTEST_", 0) == 0) {
      continue;
    }
    env.push_back(entry);
  }
  env.push_back("DISPLAY=" + server.display());
  env.push_back("SDL_VIDEODRIVER=x11");
  env.push_back(std::string(kChildFlag) + "=1");
  std::vector<char*> envp;
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);

  int out[2];
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  std::string self = "/proc/self/exe";
  std::string filter = std::string("--gtest_filter=") + kTestName;
  std::vector<char*> argv = {self.data(), filter.data(), nullptr};
  pid_t child = -1;
  const int rc = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    FAIL() << "cannot start the child: " << std::strerror(rc);
  }

  std::string output;
  readUntilClosed(out[0], output, std::chrono::steady_clock::now() + std::chrono::seconds(90));
  close(out[0]);
  const int status = waitBounded(child, 10.0);
  ASSERT_NE(status, -1) << "the child did not finish in time:\n" << output;
  ASSERT_TRUE(WIFEXITED(status)) << "the child died:\n" << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}
