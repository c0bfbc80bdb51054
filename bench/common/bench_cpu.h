#pragma once
// The CPU a child process has used: the run time of all its threads as the
// scheduler counts it, to the nanosecond.

#include <dirent.h>
#include <sys/types.h>

#include <fstream>
#include <string>

// Milliseconds so far; -1 when the process is not there.
inline double cpuMs(pid_t pid)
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
