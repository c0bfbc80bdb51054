// What a reply delay costs the simulated device: two zephsim programs of
// the same build, one with "--delay 100" and one without, take the same
// stream on loopback UDP side by side, one brightness write a millisecond
// for StreamSeconds, each written first in turn. Taking the stream at the
// same moments, both see the same load on the machine. A device's figure
// is its CPU time (the run time of all its threads as the scheduler counts
// it) from the end of a short warm-up until its last reply is in; a round
// counts only when every write was answered. Over Rounds rounds, each with
// fresh processes:
//   sim_nodelay_cpu_ms   the median without the delay,
//   sim_delay_cpu_ms     the median with it,
//   sim_delay_cpu_ratio  the median of the rounds' ratios, the second over
//                        the first.
#include "bench_cpu.h"
#include "bench_median.h"

#include <arpa/inet.h>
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
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int StreamSeconds = 3;
constexpr int Rounds = 9;
constexpr int WarmUpWrites = 200;
constexpr int DelayMs = 100;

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

// One device and the socket that talks to it.
struct Peer {
    Sim sim;
    int fd = -1;
    int replies = 0;
    double cpuAtStart = -1;

    bool start(int delayMs)
    {
        std::vector<std::string> args = {"--udp", "0"};
        if (delayMs > 0) args.insert(args.end(), {"--delay", std::to_string(delayMs)});
        if (!sim.start(args)) {
            std::fprintf(stderr, "bench_sim_delay: zephsim did not start\n");
            return false;
        }
        fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(uint16_t(sim.port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) return false;
        // Room for the replies of a whole stream, should the reads fall behind.
        const int buffer = 4 << 20;
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
        return true;
    }
    void stop()
    {
        if (fd >= 0) close(fd);
        fd = -1;
        sim.stop();
    }
};

// One round: both devices take the same stream at the same moments, so
// that whatever else the machine does then weighs on both alike. Their
// CPU over it, in milliseconds, undelayed first; false when it failed.
bool round(double cpu[2])
{
    Peer peers[2];
    bool ok = peers[0].start(0) && peers[1].start(DelayMs);
    const int writes = StreamSeconds * 1000;
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (int i = 0; ok && i < writes; ++i) {
        // The devices have settled into the stream (their first writes and
        // replies cost what any first use costs) before their CPU counts.
        if (i == WarmUpWrites)
            for (Peer& p : peers) p.cpuAtStart = cpuMs(p.sim.pid);
        // A write a millisecond, on a fixed schedule: a late one does not
        // push the ones after it back.
        next = plusMs(next, 1);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) == EINTR) {}
        const std::string command = std::to_string(i % 256) + "B";
        // Each first in turn: the one written second wakes a moment later,
        // and pays for it.
        for (int k = 0; k < 2; ++k) {
            Peer& p = peers[(i + k) % 2];
            if (send(p.fd, command.data(), command.size(), 0) != ssize_t(command.size())) ok = false;
            p.replies += drainReplies(p.fd);
        }
    }
    // The last replies, at most a second past their delay; each device's
    // CPU once its own are in.
    for (int k = 0; k < 2 && ok; ++k) {
        Peer& p = peers[k];
        for (int waited = 0; p.replies < writes && waited < DelayMs + 1000; ++waited) {
            pollfd w{p.fd, POLLIN, 0};
            if (poll(&w, 1, 1) > 0) p.replies += drainReplies(p.fd);
        }
        const double end = cpuMs(p.sim.pid);
        if (p.replies < writes) {
            std::fprintf(stderr, "bench_sim_delay: %d writes, %d replies (delay %d ms)\n", writes, p.replies,
                         k == 1 ? DelayMs : 0);
            ok = false;
        }
        cpu[k] = p.cpuAtStart >= 0 && end >= 0 ? end - p.cpuAtStart : -1;
        if (cpu[k] <= 0) ok = false;
    }
    for (Peer& p : peers) p.stop();
    return ok;
}

}  // namespace

int main()
{
    std::vector<double> plain, delayed, ratios;
    for (int r = 0; r < Rounds; ++r) {
        double cpu[2] = {0, 0};
        if (!round(cpu)) return 1;
        plain.push_back(cpu[0]);
        delayed.push_back(cpu[1]);
        ratios.push_back(cpu[1] / cpu[0]);
    }
    std::printf("sim_nodelay_cpu_ms: %.1f\n", medianOf(plain));
    std::printf("sim_delay_cpu_ms: %.1f\n", medianOf(delayed));
    std::printf("sim_delay_cpu_ratio: %.2f\n", medianOf(ratios));
    std::fflush(stdout);
    std::fprintf(stderr,
                 "(zephsim's CPU over %d s of one write a millisecond on UDP, delay %d ms and none side by side; "
                 "median of %d rounds)\n",
                 StreamSeconds, DelayMs, Rounds);
    return 0;
}
