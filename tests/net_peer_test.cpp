// The receiving side of the LAN link without a window: the datagram reader's checks,
// the "-join" address rules, names escaped, and the peer rules (who may say what,
// join, answer, leave, time-out, state, shots, hits judged by the shooter, kills and
// deaths) on a real socket in a network namespace of the test's own.
#include <gtest/gtest.h>
#include "net/net.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "net_fixture.h"
#include "flight_fixture.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include <arpa/inet.h>
#include <math.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

static const uint32_t PEER = 0x7F000002u;       // 127.0.0.2 on loopback: replies go nowhere
static const uint32_t STRANGER = 0x7F000003u;
static const int      PPORT = NET_PORT + 1;     // 127.x on the link's own port would be itself
static const uint32_t THEIRS = 0x1234u;         // the peer's link number

static NetState flying_state(uint32_t seq)
{
    NetState s;
    memset(&s, 0, sizeof s);
    s.seq = seq;
    s.pos[0] = 500; s.pos[1] = 900; s.pos[2] = -200;
    s.vel[2] = -100;
    s.yaw = 0.5f; s.pitch = 0.1f; s.roll = -0.2f;
    s.throttle = 0.8f;
    s.spec = AC_BF109;
    s.side = 1;
    s.alive = 1;
    return s;
}

// datagram d as if from a:port
static void from(uint32_t a, int port, const uint8_t *d, int n) { net_take(d, n, a, port); }

static void hello(uint32_t a, int port, int kind, const char *name)
{
    uint8_t b[64];
    from(a, port, b, net_pack_hello(b, THEIRS, kind, name));
}

static void state(uint32_t a, int port, const NetState &s)
{
    uint8_t b[64];
    from(a, port, b, net_pack_state(b, THEIRS, &s));
}

static void strike(uint32_t a, int port, int part, float dmg)
{
    uint8_t b[64];
    const float at[3] = { 0, 0, 0 };
    from(a, port, b, net_pack_strike(b, THEIRS, part, dmg, at));
}

TEST(NetWire, EveryTypeReadsBackAsPacked)
{
    uint8_t b[64];
    NetMsg m;
    NetState s = flying_state(7);
    s.deadParts = 0x41;
    s.lanDeaths = 3;
    ASSERT_EQ(net_pack_state(b, 99, &s), DG_STATE_BYTES);
    ASSERT_EQ(net_read(b, DG_STATE_BYTES, &m), DG_STATE);
    EXPECT_EQ(m.nonce, 99u);
    EXPECT_EQ(memcmp(&m.state, &s, sizeof s), 0);
    const float at[3] = { 1, -0.5f, 2 };
    ASSERT_EQ(net_pack_strike(b, 5, PART_TAIL, 18, at), DG_STRIKE_BYTES);
    ASSERT_EQ(net_read(b, DG_STRIKE_BYTES, &m), DG_STRIKE);
    EXPECT_EQ(m.part, PART_TAIL);
    EXPECT_EQ(m.damage, 18);
    EXPECT_EQ(m.at[1], -0.5f);
    int n = net_pack_room(b, 5, 3, 7, 1, "飞行员");
    ASSERT_EQ(net_read(b, n, &m), DG_ROOM);
    EXPECT_STREQ(m.name, "飞行员");
    EXPECT_EQ(m.biome, 3);
    EXPECT_EQ(m.campaign, 7);
    n = net_pack_hello(b, 5, HELLO_WELCOME, "");
    ASSERT_EQ(net_read(b, n, &m), DG_HELLO);
    EXPECT_EQ(m.kind, HELLO_WELCOME);
    ASSERT_EQ(net_read(b, net_pack_leave(b, 5), &m), DG_LEAVE);
    const float M[3] = { 1, 2, 3 }, D[3] = { 0, 0.6f, -0.8f };
    ASSERT_EQ(net_read(b, net_pack_shot(b, M, D), &m), DG_SHOT);
    EXPECT_EQ(m.muzzle[2], 3);
    const uint8_t join[1] = { 3 }, hit[2] = { 4, 10 };
    EXPECT_EQ(net_read(join, 1, &m), DG_JOIN);
    EXPECT_EQ(net_read(hit, 2, &m), DG_HIT);
}

// One field spoilt at a time: each datagram is dropped whole.
TEST(NetWire, AnySpoiltFieldDropsTheDatagram)
{
    const float NaN = nanf(""), INF = INFINITY;
    struct { const char *what; int off; float f; int byte; } CASES[] = {
        { "x not a number",       10, NaN,     -1 },
        { "y infinite",           14, INF,     -1 },
        { "z outside the world",  18, 40000,   -1 },
        { "below the sea floor",  14, -500,    -1 },
        { "faster than sound x2", 22, 900,     -1 },
        { "yaw out of -pi..pi",   34, 7,       -1 },
        { "throttle above 1",     46, 1.5f,    -1 },
        { "type past the table",  50, 0,       22 },
        { "side 2",               51, 0,        2 },
        { "unknown flag",         52, 0,        4 },
    };
    for (auto &c : CASES) {
        uint8_t b[64];
        NetState s = flying_state(1);
        net_pack_state(b, 1, &s);
        if (c.byte >= 0) b[c.off] = (uint8_t)c.byte;
        else memcpy(b + c.off, &c.f, 4);
        NetMsg m;
        EXPECT_EQ(net_read(b, DG_STATE_BYTES, &m), DG_NONE) << c.what;
    }
    uint8_t b[64];
    NetMsg m;
    NetState s = flying_state(1);
    net_pack_state(b, 1, &s);
    for (int len : { 0, 1, 5, 6, DG_STATE_BYTES - 1, DG_STATE_BYTES + 1 })
        EXPECT_EQ(net_read(b, len, &m), len == 0 ? DG_NONE : DG_NONE) << len;
    const float at[3] = { 0, 0, 0 }, far[3] = { 0, 20, 0 };
    struct { int part; float dmg; const float *at; } STRIKES[] = {
        { 8, 10, at }, { 0, 0, at }, { 0, -5, at }, { 0, 500, at }, { 0, NaN, at }, { 0, 10, far },
    };
    for (auto &c : STRIKES) {
        net_pack_strike(b, 1, c.part, c.dmg, c.at);
        EXPECT_EQ(net_read(b, DG_STRIKE_BYTES, &m), DG_NONE) << c.part << " " << c.dmg;
    }
    const float M[3] = { 0, 0, 0 }, SHORT[3] = { 0, 0, -0.5f }, BIG[3] = { 0, 0, -3 };
    EXPECT_EQ(net_read(b, net_pack_shot(b, M, SHORT), &m), DG_NONE);
    EXPECT_EQ(net_read(b, net_pack_shot(b, M, BIG), &m), DG_NONE);
    const uint8_t hit9[2] = { 4, 9 }, join2[2] = { 3, 0 }, unknown[4] = { 77, 1, 0, 0 };
    EXPECT_EQ(net_read(hit9, 2, &m), DG_NONE);
    EXPECT_EQ(net_read(join2, 2, &m), DG_NONE);
    EXPECT_EQ(net_read(unknown, 4, &m), DG_NONE);
    int n = net_pack_room(b, 1, 3, 7, 1, "ab");
    b[n - 1] = 0;                           // a NUL inside the name
    EXPECT_EQ(net_read(b, n, &m), DG_NONE);
    net_pack_room(b, 1, 3, 7, 1, "ab");
    EXPECT_EQ(net_read(b, n + 1, &m), DG_NONE);     // the length byte disagrees
    b[1] = NET_VERSION + 1;                 // another build: only the version is read
    EXPECT_EQ(net_read(b, 2, &m), DG_OTHER_VERSION);
    EXPECT_EQ(m.version, NET_VERSION + 1);
}

// "-join" names one host or is refused aloud, with the reason.
TEST(NetWire, JoinTakesOnlyAUnicastAddress)
{
    struct { const char *text; uint32_t addr; const char *why; } CASES[] = {
        { "192.168.1.20",    0xC0A80114u, NULL },
        { "127.0.0.1",       0x7F000001u, NULL },
        { "10.0.0.255",      0x0A0000FFu, NULL },   // a subnet's broadcast is not known here
        { "",                0, "no address given" },
        { "0.0.0.0",         0, "0.x.x.x names no host" },
        { "255.255.255.255", 0, "a broadcast address, not one host" },
        { "224.0.0.1",       0, "a multicast address, not one host" },
        { "239.255.255.250", 0, "a multicast address, not one host" },
        { "240.0.0.1",       0, "a reserved address, not one host" },
        { "localhost",       0, "not an IPv4 address" },
        { "300.1.2.3",       0, "not an IPv4 address" },
        { "10.0.0",          0, "not an IPv4 address" },
    };
    for (auto &c : CASES) {
        uint32_t a = 1;
        const char *why = net_unicast_refusal(c.text, &a);
        EXPECT_EQ(a, c.addr) << c.text;
        if (c.why) { EXPECT_STREQ(why, c.why) << c.text; }
        else { EXPECT_EQ(why, nullptr) << c.text; }
    }
}

TEST(NetWire, NamesAreEscapedForScreenAndConsole)
{
    struct { const char *in, *out; } CASES[] = {
        { "pilot", "pilot" },
        { "飞行员", "飞行员" },
        { "a\nb", "a\\x0Ab" },
        { "\x1b[31mred", "\\x1B[31mred" },
        { "q\"uote\\", "q\\x22uote\\x5C" },
        { "\xff\xfe", "\\xFF\\xFE" },
        { "\xe9\x80", "\\xE9\\x80" },       // a character cut short
    };
    for (auto &c : CASES) {
        char out[NET_SHOWN_NAME];
        net_escape(c.in, out, sizeof out);
        EXPECT_STREQ(out, c.out) << c.in;
    }
    char small[6];
    net_escape("a\nbcdef", small, sizeof small);
    EXPECT_STREQ(small, "a\\x0A");          // cut before a piece that would not fit
}

struct NetPeer : ::testing::Test {
    void SetUp() override
    {
        if (!private_network()) GTEST_SKIP() << "no private network namespace here";
        net_close();
        fixture_battle(AC_SPITFIRE);
        fixture_in_air(0, 800, 0, 120);
        memset(&rp, 0, sizeof rp);
        memset(&rpTarget, 0, sizeof rpTarget);
        memset(bullets, 0, sizeof bullets);     // an earlier test's tracers
        ASSERT_EQ(net_init(1, NULL, 0), 1);
        net_poll(0);                        // a new opening's bookkeeping
        lanKills = lanDeaths = 0;
    }
    void TearDown() override { net_close(); }
    // the peer joins with its hello, as a client of this build does
    void join(void)
    {
        hello(PEER, PPORT, HELLO_ASK, "pilot\n2");
        ASSERT_TRUE(peer_known);
    }
};

TEST_F(NetPeer, FirstJoinBecomesThePeerAndALaterOneIsTurnedAway)
{
    const uint8_t JOIN[1] = { DG_JOIN };
    from(PEER, PPORT, JOIN, 1);          // the first build's join: one byte
    EXPECT_TRUE(peer_known);
    EXPECT_EQ(peer.addr, PEER);
    EXPECT_STREQ(peerName, "127.0.0.2");
    EXPECT_FALSE(fixture_said("加入"));     // a hello with its name may follow at once
    for (int f = 0; f < 40; f++) net_poll(FX_DT);
    EXPECT_TRUE(fixture_said("127.0.0.2 加入"));
    int refused = netRefused;
    hello(STRANGER, PPORT, HELLO_ASK, "other");
    EXPECT_EQ(peer.addr, PEER);
    EXPECT_EQ(netRefused, refused + 1);
    hello(PEER, PPORT, HELLO_ASK, "pilot\n2");   // the peer's hello names it, escaped
    EXPECT_STREQ(peerName, "pilot\\x0A2");
    EXPECT_EQ(peerGreeted, 1);
}

// After the join only the peer's own address and port count: the same datagrams from
// a stranger or from another port of the peer's machine change nothing.
TEST_F(NetPeer, StrangersAndSpoofedPortsChangeNothing)
{
    join();
    const float hp0 = me.partHp[PART_FUSELAGE];
    struct { uint32_t a; int port; } OTHERS[] = { { STRANGER, PPORT }, { PEER, PPORT + 1 }, { PEER, 9 } };
    for (auto &o : OTHERS) {
        state(o.a, o.port, flying_state(50));
        strike(o.a, o.port, PART_FUSELAGE, 20);
        const uint8_t HIT[2] = { 4, 10 };
        from(o.a, o.port, HIT, 2);
        uint8_t b[64];
        from(o.a, o.port, b, net_pack_leave(b, THEIRS));
        const float M[3] = { 0, 800, 0 }, D[3] = { 0, 0, -1 };
        from(o.a, o.port, b, net_pack_shot(b, M, D));
    }
    EXPECT_EQ(rpT, 0);
    EXPECT_EQ(me.partHp[PART_FUSELAGE], hp0);
    EXPECT_TRUE(peer_known);
    EXPECT_EQ(peer.addr, PEER);
    for (int i = 0; i < MAX_BULLETS; i++) EXPECT_FALSE(bullets[i].active);
    EXPECT_FALSE(fixture_said("离开"));
}

TEST_F(NetPeer, StateShowsTheRemoteAircraftAndAnOlderOneIsDropped)
{
    join();
    state(PEER, PPORT, flying_state(10));
    EXPECT_GT(rpT, 0);
    EXPECT_EQ(rp.spec, AC_BF109);
    EXPECT_EQ(rp.pos[0], 500);              // appearing: straight at its place
    EXPECT_EQ(rpTarget.vel[2], -100);
    NetState old = flying_state(9);
    old.pos[0] = -800;
    state(PEER, PPORT, old);
    EXPECT_EQ(rpTarget.pos[0], 500);
    for (int f = 0; f < 6; f++) net_update(FX_DT);
    EXPECT_EQ(rp.alive, 1);
    EXPECT_LT(rp.pos[2], -200);             // flying on along its velocity
    NetState down = flying_state(11);
    down.alive = 0;
    state(PEER, PPORT, down);
    net_update(FX_DT);
    EXPECT_EQ(rp.alive, 0);
}

// The shooter's judgement goes through the game's damage rules here: part by part,
// to the player's loss, which counts as the peer's kill.
TEST_F(NetPeer, HitsFromThePeerDamageThePlayerAndItsKillIsCounted)
{
    join();
    const float max = me.partHpMax[PART_LWING];
    strike(PEER, PPORT, PART_LWING, 0.6f * max);
    EXPECT_NEAR(me.partHp[PART_LWING], 0.4f * max, 1e-3f);
    EXPECT_EQ(me.partState[PART_LWING], 1);
    EXPECT_TRUE(fixture_said("左翼 结构受损!"));
    int deaths0 = deaths;
    for (int i = 0; i < 10 && me.alive; i++) strike(PEER, PPORT, PART_FUSELAGE, 30);
    EXPECT_EQ(me.alive, 0);
    EXPECT_EQ(deaths, deaths0 + 1);
    EXPECT_EQ(gameState, GS_SHOT_DOWN);
    net_poll(FX_DT);
    EXPECT_EQ(lanDeaths, 1);
    EXPECT_TRUE(fixture_said("被 pilot\\x0A2 击落"));
}

TEST_F(NetPeer, OurKillIsTheDeathThePeerReportsAfterOurHit)
{
    join();
    state(PEER, PPORT, flying_state(1));
    NetState s = flying_state(2);
    s.lanDeaths = 1;
    state(PEER, PPORT, s);               // a death without our hit is not ours
    EXPECT_EQ(lanKills, 0);
    const float at[3] = { 500, 900, -200 };
    memcpy(rp.pos, at, sizeof at);
    ASSERT_EQ(net_send_strike(PART_ENGINE, 18, at), 1);
    s.seq = 3;
    s.lanDeaths = 60000;                    // however far it jumps: one kill
    int kills0 = kills;
    state(PEER, PPORT, s);
    EXPECT_EQ(lanKills, 1);
    EXPECT_EQ(kills, kills0 + 1);
    EXPECT_TRUE(fixture_said("击落 pilot\\x0A2 的 Bf-109-G!"));
}

// A kill of the peer adds to the tallies as every other kill does: held at COUNT_MAX,
// so the save keeps a number its reader takes back.
TEST_F(NetPeer, AKillOfThePeerStopsAtTheTalliesTop)
{
    join();
    state(PEER, PPORT, flying_state(1));
    const float at[3] = { 500, 900, -200 };
    memcpy(rp.pos, at, sizeof at);
    ASSERT_EQ(net_send_strike(PART_ENGINE, 18, at), 1);
    score = kills = COUNT_MAX;
    NetState s = flying_state(2);
    s.lanDeaths = 1;
    state(PEER, PPORT, s);
    EXPECT_EQ(lanKills, 1);
    EXPECT_EQ(score, COUNT_MAX);
    EXPECT_EQ(kills, COUNT_MAX);
}

TEST_F(NetPeer, LeaveAndSilenceEndTheLinkWithALine)
{
    join();
    state(PEER, PPORT, flying_state(1));
    uint8_t b[64];
    from(PEER, PPORT, b, net_pack_leave(b, THEIRS));
    EXPECT_FALSE(peer_known);
    EXPECT_EQ(rpT, 0);
    EXPECT_TRUE(fixture_said("pilot\\x0A2 离开"));
    join();                                 // the room takes the next join
    msg_clear();
    for (int f = 0; f < (int)(NET_PEER_TIMEOUT * 60) + 2; f++) net_poll(FX_DT);
    EXPECT_FALSE(peer_known);
    EXPECT_TRUE(fixture_said("pilot\\x0A2 超时离开"));
}

// The peer's shots are tracers here, tested against nothing; at most a few a frame.
TEST_F(NetPeer, PeerShotsAreInertTracersAFewAFrame)
{
    join();
    const float M[3] = { 0, 800, -50 }, D[3] = { 0, 0, -1 };
    uint8_t b[32];
    for (int i = 0; i < 50; i++) from(PEER, PPORT, b, net_pack_shot(b, M, D));
    int n = 0;
    for (int i = 0; i < MAX_BULLETS; i++)
        if (bullets[i].active) {
            n++;
            EXPECT_EQ(bullets[i].owner, OWNER_INERT);
            EXPECT_EQ(bullets[i].damage, 0);
        }
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 4);
}

// The first build's client never joins: its shots make it the peer of a waiting host.
TEST_F(NetPeer, FirstBuildsShotsAreUnderstood)
{
    const uint8_t SHOT[25] = {
        5,
        0x00, 0x00, 0x80, 0x3F,   0x00, 0x00, 0x48, 0x44,   0x00, 0x00, 0x00, 0x3F,
        0x00, 0x00, 0x00, 0x00,   0x9A, 0x99, 0x19, 0x3F,   0xCD, 0xCC, 0x4C, 0xBF,
    };
    from(PEER, PPORT, SHOT, 25);
    EXPECT_TRUE(peer_known);
    EXPECT_EQ(peer.addr, PEER);
    int n = 0;
    for (int i = 0; i < MAX_BULLETS; i++) n += bullets[i].active;
    EXPECT_EQ(n, 1);
}

TEST_F(NetPeer, AnotherVersionIsRefusedWithALine)
{
    uint8_t b[64];
    int n = net_pack_hello(b, THEIRS, HELLO_ASK, "new");
    b[1] = NET_VERSION + 1;
    from(PEER, PPORT, b, n);
    EXPECT_FALSE(peer_known);
    EXPECT_TRUE(fixture_said("127.0.0.2 的版本不同 (v2, 本机 v1), 无法联机"));
}

// On the real socket: a client's hello reaches the host through net_poll, the host
// answers it, and its room goes to the other ports of this machine.
TEST_F(NetPeer, HostAnswersAHelloOnItsSocketAndAnnouncesItsRoom)
{
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    struct sockaddr_in a;
    memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons(NET_PORT + 1);
    a.sin_addr.s_addr = htonl(0x7F000001u);
    ASSERT_EQ(bind(s, (struct sockaddr *)&a, sizeof a), 0);
    uint8_t b[64];
    int n = net_pack_hello(b, THEIRS, HELLO_ASK, "client");
    a.sin_port = htons(NET_PORT);
    ASSERT_EQ(sendto(s, b, (size_t)n, 0, (struct sockaddr *)&a, sizeof a), n);
    usleep(20000);
    net_poll(FX_DT);
    EXPECT_TRUE(peer_known);
    EXPECT_EQ(peer.port, NET_PORT + 1);
    EXPECT_STREQ(peerName, "client");
    for (int f = 0; f < 20; f++) net_poll(FX_DT);   // a room goes out every quarter second
    usleep(20000);
    int welcome = 0, room = 0;      // and its room now says two players
    for (;;) {
        ssize_t got = recv(s, b, sizeof b, MSG_DONTWAIT);
        if (got < 0) break;
        NetMsg m;
        int t = net_read(b, (int)got, &m);
        welcome += t == DG_HELLO && m.kind == HELLO_WELCOME;
        room += t == DG_ROOM && m.players == 2;
    }
    EXPECT_EQ(welcome, 1);
    EXPECT_GE(room, 1);
    close(s);
}
