/* udpsniff.c -- listens for the UDP datagrams that reach 127.0.0.1 on one port and
 * prints each as "<length> <hex bytes>", one line per datagram, flushed at once.
 * A raw socket sees them beside the game's own socket bound to the same port (two
 * ordinary sockets cannot share it on Linux), so the game's tests can watch what a
 * copy sends without taking its port. Needs CAP_NET_RAW, which a network namespace
 * of the test's own gives; it brings that network's loopback up first.
 * usage: udpsniff PORT */
#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/udp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

int main(int argc, char **argv)
{
    if (argc < 2) { fprintf(stderr, "usage: udpsniff PORT\n"); return 2; }
    int port = atoi(argv[1]);
    struct ifreq ifr;
    memset(&ifr, 0, sizeof ifr);
    strcpy(ifr.ifr_name, "lo");
    int c = socket(AF_INET, SOCK_DGRAM, 0);
    if (c >= 0 && ioctl(c, SIOCGIFFLAGS, &ifr) == 0) {
        ifr.ifr_flags |= IFF_UP;
        ioctl(c, SIOCSIFFLAGS, &ifr);
    }
    int s = socket(AF_INET, SOCK_RAW, IPPROTO_UDP);
    if (s < 0) { perror("udpsniff: raw socket"); return 1; }
    fprintf(stderr, "udpsniff: listening for 127.0.0.1:%d\n", port);
    unsigned char b[65536];
    for (;;) {
        ssize_t n = recv(s, b, sizeof b, 0);
        if (n < (ssize_t)sizeof(struct ip)) continue;
        const struct ip *ih = (const struct ip *)b;
        int hl = ih->ip_hl * 4;
        if (n < hl + 8) continue;
        const struct udphdr *uh = (const struct udphdr *)(b + hl);
        if (ntohs(uh->uh_dport) != port || ih->ip_dst.s_addr != htonl(INADDR_LOOPBACK)) continue;
        int len = ntohs(uh->uh_ulen) - 8;
        if (len < 0 || hl + 8 + len > n) continue;
        printf("%d", len);
        for (int i = 0; i < len; i++) printf(" %02x", b[hl + 8 + i]);
        printf("\n");
        fflush(stdout);
    }
}
