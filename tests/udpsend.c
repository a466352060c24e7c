/* udpsend.c -- a stranger on the LAN for the link tests: sends given datagrams, or a
 * flood of malformed ones, to ADDR:PORT from a chosen source port.
 *   udpsend [-p SRCPORT] ADDR PORT HEX...   one datagram per HEX argument
 *   udpsend [-p SRCPORT] -f N ADDR PORT     N datagrams, each of a known type with a
 *                                           length that type never has, or of no type
 * Prints the datagrams sent; exits 1 when the socket cannot be made or bound. */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

/* the lengths each type of the game has: a flood datagram never has them */
static int valid_len(int type, int len)
{
    switch (type) {
    case 3: return len == 1;
    case 4: return len == 2;
    case 5: return len == 25;
    case 6: return len >= 10 && len <= 33;
    case 7: return len >= 8 && len <= 31;
    case 8: return len == 56;
    case 9: return len == 6;
    case 10: return len == 23;
    }
    return 0;
}

int main(int argc, char **argv)
{
    int src = 0, flood = 0, a = 1;
    if (a + 1 < argc && !strcmp(argv[a], "-p")) { src = atoi(argv[a + 1]); a += 2; }
    if (a + 1 < argc && !strcmp(argv[a], "-f")) { flood = atoi(argv[a + 1]); a += 2; }
    if (a + 2 > argc) { fprintf(stderr, "usage: udpsend [-p SRCPORT] [-f N] ADDR PORT [HEX...]\n"); return 2; }
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    struct sockaddr_in me, to;
    memset(&me, 0, sizeof me);
    me.sin_family = AF_INET;
    me.sin_port = htons((unsigned short)src);
    if (s < 0 || bind(s, (struct sockaddr *)&me, sizeof me) != 0) { perror("udpsend"); return 1; }
    memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_port = htons((unsigned short)atoi(argv[a + 1]));
    if (inet_pton(AF_INET, argv[a], &to.sin_addr) != 1) { fprintf(stderr, "udpsend: bad address\n"); return 2; }
    unsigned char b[256];
    int sent = 0;
    if (flood) {
        unsigned x = 12345;
        for (int i = 0; i < flood; i++) {
            int len;
            for (int k = 0; k < 160; k++) {             /* LCG bytes, the same every run */
                x = x * 1103515245u + 12345u;
                b[k] = (unsigned char)(x >> 16);
            }
            b[0] = (unsigned char)(i % 12 < 9 ? 2 + i % 9 : b[0]);   /* mostly the game's types */
            b[1] = (unsigned char)(i % 3 ? 1 : b[1]);                 /* mostly this version */
            do { x = x * 1103515245u + 12345u; len = (int)((x >> 16) % 150); } while (valid_len(b[0], len));
            if (sendto(s, b, (size_t)len, 0, (struct sockaddr *)&to, sizeof to) == len) sent++;
        }
    } else {
        for (int k = a + 2; k < argc; k++) {
            int n = 0;
            for (const char *h = argv[k]; h[0] && h[1] && n < (int)sizeof b; h += 2) {
                unsigned v;
                if (sscanf(h, "%2x", &v) != 1) return 2;
                b[n++] = (unsigned char)v;
            }
            if (sendto(s, b, (size_t)n, 0, (struct sockaddr *)&to, sizeof to) == n) sent++;
        }
    }
    printf("%d\n", sent);
    return 0;
}
