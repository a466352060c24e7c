// The LAN link on real sockets: opening and closing, the datagrams byte for byte, the
// peer rules, a taken port, and the remote aircraft. Each test process runs in a
// network namespace of its own, so port 27500 here never meets another copy's.
#include <gtest/gtest.h>
#include "net/net.h"
#include "campaign/campaign.h"
#include "net_fixture.h"
#include "flight_fixture.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include <arpa/inet.h>
#include <fcntl.h>
#include <math.h>
#include <netinet/in.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>
#include <string>
#include <vector>

// Everything waiting on a socket bound to port 27500 (the link's own, when the peer
// is this machine); the link never reads it, so the test can.
static std::vector<std::vector<uint8_t>> drain(int s)
{
    std::vector<std::vector<uint8_t>> got;
    usleep(20000);
    uint8_t b[256];
    for (;;) {
        ssize_t n = recv(s, b, sizeof b, MSG_DONTWAIT);
        if (n < 0) break;
        got.emplace_back(b, b + n);
    }
    return got;
}

struct Net : ::testing::Test {
    void SetUp() override
    {
        if (!private_network()) GTEST_SKIP() << "no private network namespace here";
        net_close();
        memset(&rpTarget, 0, sizeof rpTarget);
        memset(&rp, 0, sizeof rp);
    }
    void TearDown() override { net_close(); }
};

TEST_F(Net, JoinSendsEachShotAsTwentyFiveLittleEndianBytes)
{
    ASSERT_EQ(net_init(0, "127.0.0.1", 0), 1);
    EXPECT_TRUE(net_on && peer_known && !net_host && !net_joining);
    EXPECT_EQ(peer.addr, 0x7F000001u);
    EXPECT_EQ(peer.port, 27500);
    const float M[3] = { 1.0f, -2.0f, 0.5f }, D[3] = { 0.0f, 0.6f, -0.8f };
    for (int i = 0; i < 3; i++) EXPECT_EQ(net_send_shot(M, D), 1);
    const uint8_t want[25] = {
        5,
        0x00, 0x00, 0x80, 0x3F,   0x00, 0x00, 0x00, 0xC0,   0x00, 0x00, 0x00, 0x3F,
        0x00, 0x00, 0x00, 0x00,   0x9A, 0x99, 0x19, 0x3F,   0xCD, 0xCC, 0x4C, 0xBF,
    };
    auto got = drain(sock);
    ASSERT_EQ(got.size(), 3u);
    for (auto &d : got) {
        ASSERT_EQ(d.size(), 25u);
        EXPECT_EQ(memcmp(d.data(), want, 25), 0);
    }
}

TEST_F(Net, StatusLineAndShotsFollowTheLinkState)
{
    const float M[3] = { 0, 0, 0 }, D[3] = { 0, 0, -1 };
    struct { int host; const char *addr; const char *status; int sends; } CASES[] = {
        { 0, NULL,        "单机",          0 },     // never opened
        { 1, NULL,        "联机: 等待...", 0 },     // a host never learns its peer
        { 1, "127.0.0.1", "联机: 等待...", 0 },     // a host ignores an address
        { 0, "127.0.0.1", "联机: 客户端",  1 },
    };
    for (auto &c : CASES) {
        net_close();
        if (c.host || c.addr) { ASSERT_EQ(net_init(c.host, c.addr, 0), 1) << c.status; }
        EXPECT_STREQ(net_status(), c.status);
        EXPECT_EQ(net_send_shot(M, D), c.sends) << c.status;
        if (sock >= 0) { EXPECT_EQ(drain(sock).size(), (size_t)c.sends) << c.status; }
    }
    peer_known = 1;
    net_host = 1;
    EXPECT_STREQ(net_status(), "联机: 主机");
}

// 0.0.0.0 as a destination reaches this machine, port 27500 included: the link's own
// socket would receive every shot of a client whose address did not parse.
TEST_F(Net, AddressThatIsNotIpv4LeavesPeerUnsetAndSendsNothing)
{
    for (const char *bad : { "localhost", "300.1.2.3", "10.0.0", "" }) {
        ASSERT_EQ(net_init(0, bad, 0), 1) << bad;
        EXPECT_EQ(peer.addr, 0u) << bad;
        if (bad[0]) { EXPECT_EQ(peer_known, 1) << bad; }
        const float M[3] = { 0, 0, 0 }, D[3] = { 1, 0, 0 };
        EXPECT_EQ(net_send_shot(M, D), 0) << bad;
        EXPECT_EQ(net_send_hit(), 0) << bad;
        EXPECT_TRUE(drain(sock).empty()) << bad;
    }
}

// A host needs port 27500 itself; a client beside another copy on this machine takes
// the next free port, so two copies on one machine can still play each other.
TEST_F(Net, TakenPortLeavesAHostClosedAndMovesAClientOn)
{
    int other = socket(AF_INET, SOCK_DGRAM, 0);
    struct sockaddr_in a;
    memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons(27500);
    ASSERT_EQ(bind(other, (struct sockaddr *)&a, sizeof a), 0);
    EXPECT_EQ(net_init(1, NULL, 0), 0);
    EXPECT_EQ(net_on, 0);
    EXPECT_EQ(sock, -1);
    EXPECT_EQ(wsa_on, 0);
    EXPECT_STREQ(net_status(), "单机");
    const float M[3] = { 0, 0, 0 }, D[3] = { 1, 0, 0 };
    EXPECT_EQ(net_send_shot(M, D), 0);
    EXPECT_EQ(net_init(0, "127.0.0.1", 0), 1);
    EXPECT_EQ(netPort, 27501);
    EXPECT_EQ(peer.port, 27500);            // its host is still on the game's port
    net_close();
    close(other);
    EXPECT_EQ(net_init(1, NULL, 0), 1);     // free again: the link opens
    EXPECT_EQ(netPort, 27500);
}

TEST_F(Net, OpeningAnOpenLinkClosesItFirst)
{
    ASSERT_EQ(net_init(1, NULL, 0), 1);
    room_count = 3;
    ASSERT_EQ(net_init(0, "127.0.0.1", 0), 1); // the port is ours again, not taken twice
    EXPECT_EQ(net_host, 0);
    EXPECT_EQ(room_count, 0);
    EXPECT_NE(fcntl(sock, F_GETFL) & O_NONBLOCK, 0);
}

TEST_F(Net, JoiningARoomSendsOneJoinByteAndWaits)
{
    ASSERT_EQ(net_init(1, NULL, 0), 1);
    snprintf(rooms[0].addr, sizeof rooms[0].addr, "127.0.0.1");
    room_count = 1;
    ASSERT_EQ(net_join_room(rooms[0].addr), 1);
    EXPECT_TRUE(net_on && net_joining && !peer_known && !net_host);
    EXPECT_STREQ(net_status(), "联机: 等待...");
    const float M[3] = { 0, 0, 0 }, D[3] = { 1, 0, 0 };
    EXPECT_EQ(net_send_shot(M, D), 0);      // the room has not answered
    auto got = drain(sock);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], std::vector<uint8_t>{ 3 });
}

TEST_F(Net, HitIsTheTypeThenTen)
{
    ASSERT_EQ(net_init(0, "127.0.0.1", 0), 1);
    EXPECT_EQ(net_send_hit(), 1);
    auto got = drain(sock);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (std::vector<uint8_t>{ 4, 10 }));
}

TEST_F(Net, CloseClearsEveryFlagAndIsSafeTwice)
{
    ASSERT_EQ(net_init(0, "127.0.0.1", 0), 1);
    rpT = 2;
    room_count = 2;
    net_close();
    net_close();
    EXPECT_TRUE(!net_on && !net_host && !peer_known && !net_joining && !wsa_on);
    EXPECT_EQ(sock, -1);
    EXPECT_EQ(room_count, 0);
    EXPECT_EQ(rpT, 0);
}

TEST_F(Net, RemoteAircraftGlidesTheShortWayWhileItsTimerRuns)
{
    rpT = 0.04f;
    rp.pos[0] = 100;
    rp.yaw = 3.1f;                          // target -3.1: 0.083 rad ahead, not 6.2 back
    rpTarget.yaw = -3.1f;
    rpTarget.vel[2] = 60;                   // the target flies on between two states
    net_update(1.0f / 60);
    EXPECT_EQ(rp.alive, 1);
    EXPECT_NEAR(rp.pos[0], 100 - 100 * 0.2f, 1e-3f);
    EXPECT_NEAR(rpTarget.pos[2], 1.0f, 1e-5f);
    EXPECT_NEAR(rp.pos[2], 0.2f, 1e-5f);
    EXPECT_NEAR(rp.yaw, 3.1f + 0.2f * (2 * (float)M_PI - 6.2f), 1e-4f);
    EXPECT_NEAR(rp.propAngle, 35.0f / 60, 1e-5f);
    net_update(1.0f / 60);
    net_update(1.0f / 60);                  // timer below zero after the third frame
    EXPECT_EQ(rp.alive, 1);
    net_update(1.0f / 60);
    EXPECT_EQ(rp.alive, 0);
}

static float get_f32(const uint8_t *p)
{
    uint32_t u = p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24;
    float f;
    memcpy(&f, &u, 4);
    return f;
}

// The player's guns as a linked client: every cartridge fired goes out as one shot
// datagram with a muzzle beside the aircraft and a unit direction along its nose; a
// host fires the same burst and sends nothing.
TEST_F(Net, BurstFromThePlayersGunsSendsOneShotPerBullet)
{
    for (int host = 0; host < 2; host++) {
        fixture_battle(AC_SPITFIRE);
        fixture_in_air(0, 800, 0, 120);
        ASSERT_EQ(net_init(host, host ? NULL : "127.0.0.1", 0), 1);
        int ammo0 = me.ammo;
        mouseFire = 1;
        for (int f = 0; f < 30; f++) fixture_frame();
        mouseFire = 0;
        int fired = ammo0 - me.ammo;
        ASSERT_GT(fired, 5);
        auto got = drain(sock);
        if (host) { EXPECT_TRUE(got.empty()); continue; }
        ASSERT_EQ((int)got.size(), fired);
        for (auto &d : got) {
            ASSERT_EQ(d.size(), 25u);
            EXPECT_EQ(d[0], 5);
            float m[3], u[3];
            for (int i = 0; i < 3; i++) { m[i] = get_f32(&d[1 + 4 * i]); u[i] = get_f32(&d[13 + 4 * i]); }
            EXPECT_NEAR(sqrtf(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]), 1.0f, 1e-5f);
            EXPECT_LT(u[2], -0.99f);        // the nose points along -Z
            float dx = m[0] - me.pos[0], dy = m[1] - me.pos[1];
            EXPECT_LT(sqrtf(dx * dx + dy * dy), 10.0f);
        }
    }
}

// "-join" with what is not one host's address: the console says which text (escaped)
// and why, the peer stays unset and nothing is sent.
TEST_F(Net, JoinRefusesAnyAddressButOneHostAloud)
{
    struct { const char *text; const char *line; } CASES[] = {
        { "",                "\"\" is refused as the peer: no address given" },
        { "0.0.0.0",         "\"0.0.0.0\" is refused as the peer: 0.x.x.x names no host" },
        { "255.255.255.255", "\"255.255.255.255\" is refused as the peer: a broadcast address, not one host" },
        { "224.0.0.1",       "\"224.0.0.1\" is refused as the peer: a multicast address, not one host" },
        { "pilot\nx",        "\"pilot\\x0Ax\" is refused as the peer: not an IPv4 address" },
        { "10.0.0.7",        "client of 10.0.0.7, UDP port 27500" },
    };
    for (auto &c : CASES) {
        testing::internal::CaptureStdout();
        ASSERT_EQ(net_init(0, c.text, 0), 1) << c.text;
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;
        if (strcmp(c.text, "10.0.0.7")) {
            EXPECT_EQ(peer.addr, 0u) << c.text;
            const float M[3] = { 0, 0, 0 }, D[3] = { 1, 0, 0 };
            EXPECT_EQ(net_send_shot(M, D), 0) << c.text;
        }
        net_close();
    }
}

// A subnet's broadcast address reads as one host's (only the network knows better): a
// client's socket is not allowed to broadcast, so the network refuses its every bullet
// instead of handing it to the whole LAN. Loopback's is 127.255.255.255.
TEST_F(Net, ClientToASubnetsBroadcastAddressSendsNothing)
{
    ASSERT_EQ(net_init(0, "127.255.255.255", 0), 1);
    ASSERT_EQ(peer.addr, 0x7FFFFFFFu);
    const float M[3] = { 0, 0, 0 }, D[3] = { 1, 0, 0 };
    EXPECT_EQ(net_send_shot(M, D), 0);
    EXPECT_EQ(net_send_hit(), 0);
    net_close();
    ASSERT_EQ(net_init(1, NULL, 0), 1);     // a host still announces its room to the LAN
    int on = 0;
    socklen_t n = sizeof on;
    ASSERT_EQ(getsockopt(sock, SOL_SOCKET, SO_BROADCAST, &on, &n), 0);
    EXPECT_EQ(on, 1);
}
