#pragma once
// The component joined over loopback UDP to a simulated device whose clock
// the test holds, the link held connected by hand and the register dump
// that follows the connection taken in: a test starts from a quiet link.

#include "qt_wait.h"
#include "simdevice.h"
#include "zeph350_d.h"

#include <gtest/gtest.h>

namespace zephtest {

// The device listens on UDP with its clock held; the dump comes out when
// the clock moves by its reply delay. Sets, then clears, sim.onTraffic.
inline void connectAndTakeTheDump(zeph::SimDevice& sim, TZEPH350_d& z)
{
    bool asked = false;
    QByteArray lastLineOut;  // the last line the device sent
    sim.onTraffic = [&](const char*, bool incoming, const QByteArray& data) {
        if (incoming)
            asked = asked || data.contains('#');
        else
            lastLineOut = data.mid(data.lastIndexOf('\n', data.size() - 2) + 1);
    };
    z.SetIpRemoteAddress(QStringLiteral("127.0.0.1"));
    z.SetIpRemotePort(sim.udpPort());
    z.SetIpLocalPort(0);  // any free port
    z.SetConType(CON_UDP);
    const bool connected = [&] {
        if (!z.udpActive()) return false;
        z.SetForceConn(true);
        z.LinkTimerTick();
        z.LinkTimerTick();  // asks for every register
        if (!z.Connected() || !waitFor([&] { return asked; })) return false;
        sim.advance(sim.replyDelayMs());
        // The dump, and whatever the link's own timer asked meanwhile.
        return waitFor([&] { return z.receivedString.toLatin1() + "\r\n" == lastLineOut; });
    }();
    sim.onTraffic = nullptr;
    ASSERT_TRUE(connected) << "the link never came up with the dump taken in";
}

}  // namespace zephtest
