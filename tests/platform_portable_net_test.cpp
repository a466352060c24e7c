// platform_portable_net_test.cpp -- the LAN link's socket calls as every system must
// give them (the Windows build runs this on Winsock under Wine): a bound port is taken
// for a second socket, the socket is made non-blocking and may broadcast, a datagram to
// this machine's loopback address goes out and is read back whole without waiting (one
// too long for the buffer said so), and dotted quads are read strictly.
// Only the loopback address is sent to, on a port found free.
#include <gtest/gtest.h>
#include "platform/platform.h"
#include <string.h>

TEST(Sockets, APortBoundOnceIsTakenForASecondSocket)
{
    ASSERT_EQ(sys_net_start(), 1);
    int a = sys_udp_open(), b = sys_udp_open();
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    int port = 0;
    for (int p = 47000; p < 47400 && !port; p += 7)
        if (sys_udp_bind_any(a, p)) port = p;
    ASSERT_NE(port, 0) << "no free port";
    EXPECT_EQ(sys_udp_bind_any(b, port), 0);
    EXPECT_GT(strlen(sys_net_error()), 0u);
    int other = 0;
    for (int p = port + 1; p < port + 400 && !other; p += 7)
        if (sys_udp_bind_any(b, p)) other = p;
    EXPECT_NE(other, 0);
    EXPECT_EQ(sys_udp_nonblock(a), 1);
    EXPECT_EQ(sys_udp_nonblock(b), 1);
    EXPECT_EQ(sys_udp_broadcast(b), 1);
    const char msg[25] = "twenty-five bytes, whole";
    EXPECT_EQ(sys_udp_send(b, 0x7F000001u, port, msg, sizeof msg), (int)sizeof msg);
    EXPECT_EQ(sys_udp_send(b, 0x7F000001u, port, msg, sizeof msg), (int)sizeof msg);
    // read without waiting: polled until it is there (a generous deadline), whole, from
    // the sender's address and port; the second, read into too small a buffer, says so
    char got[64];
    unsigned from = 0;
    int fromPort = 0, n = -1;
    for (double t0 = sys_seconds(); n < 0 && sys_seconds() - t0 < 30;) n = sys_udp_recv(a, got, sizeof got, &from, &fromPort);
    ASSERT_EQ(n, (int)sizeof msg);
    EXPECT_EQ(memcmp(got, msg, sizeof msg), 0);
    EXPECT_EQ(from, 0x7F000001u);
    EXPECT_EQ(fromPort, other);
    n = -1;
    for (double t0 = sys_seconds(); n < 0 && sys_seconds() - t0 < 30;) n = sys_udp_recv(a, got, 10, &from, &fromPort);
    EXPECT_GT(n, 10);
    EXPECT_EQ(sys_udp_recv(a, got, sizeof got, &from, &fromPort), -1);   // nothing more waits
    sys_udp_close(a);
    sys_udp_close(b);
    sys_net_stop();
}

TEST(Sockets, OnlyAFullDottedQuadIsAnAddress)
{
    struct Case { const char *text; int ok; unsigned addr; } cases[] = {
        { "127.0.0.1", 1, 0x7F000001u }, { "192.168.1.20", 1, 0xC0A80114u }, { "0.0.0.0", 1, 0 },
        { "1.2.3", 0, 0 }, { "256.1.1.1", 0, 0 }, { "1.2.3.4 ", 0, 0 }, { "", 0, 0 }, { "host", 0, 0 },
    };
    for (const Case &c : cases) {
        unsigned a = 12345;
        EXPECT_EQ(sys_ipv4_parse(c.text, &a), c.ok) << c.text;
        EXPECT_EQ(a, c.ok ? c.addr : 12345u) << c.text;
    }
}
