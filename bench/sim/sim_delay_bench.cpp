// What a reply delay costs the simulated device: the zephsim program of the
// same build, on loopback UDP takes one brightness write a millisecond for StreamSeconds,
// with "--delay 100" and without, each run in a fresh process, the two
// alternating over Rounds rounds so that both see the same load on the
// machine. A run's figure is the process's CPU time (the run time of all
// its threads as the scheduler counts it) from the first write until the
// last reply is in;
//   sim_delay_cpu_ms     the median run with the delay,
//   sim_nodelay_cpu_ms   the median run without it,
//   sim_delay_cpu_ratio  the first over the second.
// A run counts only when every write was answered.
#include "bench_median.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int StreamSeconds = 2;
constexpr int Rounds = 5;
constexpr int DelayMs = 100;

// The run time of every thread of the process so far, in milliseconds.
double cpuMs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(tasks.c_str());
    if (!d) return -1;
    double ns = 0;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream stat(tasks + "/" + e->d_name + "/schedstat");
        double run = 0;
        if (stat >> run) ns += run;
    }
    closedir(d);
    return ns / 1e6;
}

struct Sim {
    pid_t pid = -1;
    int out = -1;
    unsigned port = 0;

    // Starts zephsim on a free UDP port and reads which one from its first
    // line ("udp 127.0.0.1:PORT").
    bool start(std::vector<std::string> args)
    {
        int fds[2];
        if (pipe(fds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        args.insert(args.begin(), ZEPH_SIM);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid, ZEPH_SIM, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            pid = -1;
            close(fds[0]);
            return false;
        }
        out = fds[0];
        std::string line;
        char c = 0;
        for (;;) {
            pollfd p{out, POLLIN, 0};
            if (poll(&p, 1, 10000) <= 0 || read(out, &c, 1) != 1) return false;
            if (c == '\n') break;
            line += c;
        }
        return std::sscanf(line.c_str(), "udp 127.0.0.1:%u", &port) == 1 && port != 0;
    }
    void stop()
    {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        close(out);
        pid = -1;
    }
};

timespec plusMs(timespec t, long ms)
{
    t.tv_nsec += ms * 1000000L;
    t.tv_sec += t.tv_nsec / 1000000000L;
    t.tv_nsec %= 1000000000L;
    return t;
}

// Reads every reply waiting on the socket; how many there were.
int drainReplies(int fd)
{
    int n = 0;
    char buf[2048];
    while (recv(fd, buf, sizeof buf, MSG_DONTWAIT) > 0) ++n;
    return n;
}

// The device's CPU over the stream, in milliseconds; -1 when it failed.
double streamCpuMs(int delayMs)
{
    Sim sim;
    std::vector<std::string> args = {"--udp", "0"};
    if (delayMs > 0) args.insert(args.end(), {"--delay", std::to_string(delayMs)});
    if (!sim.start(args)) {
        std::fprintf(stderr, "bench_sim_delay: zephsim did not start\n");
        sim.stop();
        return -1;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(sim.port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        if (fd >= 0) close(fd);
        sim.stop();
        return -1;
    }
    // Room for the replies of a whole stream, should the reads fall behind.
    const int buffer = 4 << 20;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);

    const int writes = StreamSeconds * 1000;
    int replies = 0;
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    const double start = cpuMs(sim.pid);
    for (int i = 0; i < writes; ++i) {
        // A write a millisecond, on a fixed schedule: a late one does not
        // push the ones after it back.
        next = plusMs(next, 1);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) == EINTR) {}
        const std::string command = std::to_string(i % 256) + "B";
        if (send(fd, command.data(), command.size(), 0) != ssize_t(command.size())) break;
        replies += drainReplies(fd);
    }
    // The last replies, at most a second past their delay.
    for (int waited = 0; replies < writes && waited < delayMs + 1000; ++waited) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 1) > 0) replies += drainReplies(fd);
    }
    const double end = cpuMs(sim.pid);
    close(fd);
    sim.stop();
    if (replies < writes) {
        std::fprintf(stderr, "bench_sim_delay: %d writes, %d replies (delay %d ms)\n", writes, replies, delayMs);
        return -1;
    }
    return start >= 0 && end >= 0 ? end - start : -1;
}

}  // namespace

int main()
{
    std::vector<double> plain, delayed;
    for (int round = 0; round < Rounds; ++round) {
        // Either kind first in turn.
        for (int k = 0; k < 2; ++k) {
            const bool delay = (round + k) % 2 == 1;
            const double ms = streamCpuMs(delay ? DelayMs : 0);
            if (ms < 0) return 1;
            (delay ? delayed : plain).push_back(ms);
        }
    }
    const double p = medianOf(plain), d = medianOf(delayed);
    std::printf("sim_nodelay_cpu_ms: %.1f\n", p);
    std::printf("sim_delay_cpu_ms: %.1f\n", d);
    std::printf("sim_delay_cpu_ratio: %.2f\n", p > 0 ? d / p : -1.0);
    std::fflush(stdout);
    std::fprintf(stderr, "(zephsim's CPU over %d s of one write a millisecond on UDP, delay %d ms and none; median of %d)\n",
                 StreamSeconds, DelayMs, Rounds);
    return p > 0 ? 0 : 1;
}
