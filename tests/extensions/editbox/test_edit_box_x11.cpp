// Text typed through SDL text input on a real window (Xvfb) reaches the edit
// box, shows in its pixels and fires the delegate.
//
// The test starts its own Xvfb and runs the checks in a child process (this
// test program again, filtered to this test), so the headless driver of the
// other tests is left alone.

#include <GLES2/gl2.h>
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "EditBoxTestSupport.h"
#include "testkit/FramePump.h"

extern char** environ;

using namespace engine2d;
using namespace engine2d::extension;

namespace {

constexpr const char* kChildFlag = "FARM_EDITBOX_X11_CHILD";
constexpr const char* kTestName = "EditBoxUnderXvfb.TypedTextShowsAndReachesTheDelegate";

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

// Takes every event the window system has queued into the view.
void drainEvents(CCEGLView* view) {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    view->handleEvent(e);
  }
}

void pushMouse(CCEGLView* view, Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.windowID = view->getWindowID();
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

// The checks, run in the child with DISPLAY pointing at the Xvfb.
void checkTyping() {
  CCEGLView* view = CCEGLView::sharedOpenGLView();
  ASSERT_TRUE(view->isOpenGLReady());
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  view->setFrameSize(480, 320);
  CCDirector* director = CCDirector::sharedDirector();
  director->setOpenGLView(view);
  view->setDesignResolutionSize(480, 320, kResolutionExactFit);
  testkit::FramePump pump;

  CCScene* scene = CCScene::create();
  CCEditBox* box = CCEditBox::create(CCSize(200, 40), controltest::solidNineSlice(ccc3(0, 0, 160)));
  ASSERT_NE(box, nullptr);
  box->setPosition(CCPoint(240, 160));  // covers 140..340 x 140..180
  box->setFontName("Helvetica");
  box->setFontSize(24);
  box->setFontColor(ccc3(255, 255, 255));
  editboxtest::RecordingDelegate delegate;
  box->setDelegate(&delegate);
  scene->addChild(box);
  director->runWithScene(scene);
  pump.step();

  // A click on the box opens the keyboard; typed text arrives as text input.
  pushMouse(view, SDL_MOUSEBUTTONDOWN, 240, 160);
  pushMouse(view, SDL_MOUSEBUTTONUP, 240, 160);
  drainEvents(view);
  ASSERT_TRUE(view->isIMEKeyboardOpen());
  ASSERT_TRUE(SDL_IsTextInputActive());
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  t.text.windowID = view->getWindowID();
  SDL_strlcpy(t.text.text, "WWW", sizeof(t.text.text));
  SDL_PushEvent(&t);
  drainEvents(view);
  EXPECT_STREQ(box->getText(), "WWW");
  ASSERT_FALSE(delegate.log.empty());
  EXPECT_EQ(delegate.log.back(), "changed WWW");

  pump.step();
  glClear(GL_COLOR_BUFFER_BIT);
  scene->visit();
  EXPECT_GT(editboxtest::countPixels(140, 140, 200, 40, editboxtest::whitish), 40);
  EXPECT_EQ(editboxtest::countPixels(0, 0, 130, 320, editboxtest::whitish), 0);

  box->setDelegate(nullptr);
  director->end();
  pump.step();
}

}  // namespace

TEST(EditBoxUnderXvfb, TypedTextShowsAndReachesTheDelegate) {
  if (std::getenv(kChildFlag) != nullptr) {
    checkTyping();
    return;
  }

  const std::string xvfb = findProgram("Xvfb");
  if (xvfb.empty()) {
    GTEST_SKIP()
        << "Xvfb is not installed (Debian package xvfb); typing on a real window is untested";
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
