// assets_json_test.cpp -- the lenient JSON reader that reads glTF model headers.
#include "assets/assets.h"
#include "app/app_state.h"
#include <gtest/gtest.h>
#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <string>

// Feeds short texts to jval and compares the tree it builds with what the lenient reader should
// give. A node's kind is 0 for an object, 1 array, 2 string, 3 number, 4 true, 5 false and 6 null;
// children hang from firstChild and are chained through next. Tests take a root from parse, look
// into it by hand or through jget, jat and jlen, and give it back with jfree. The close-request
// test also changes process-wide state, the budget and g_app.close_requested, and has to put it
// back.
static JsonValue *parse(const char *text, const char **end = 0)
{
    JsonValue *root = (JsonValue *)calloc(1, sizeof(JsonValue));
    const char *e = jval(text, root);
    if (end) *end = e;
    return root;
}

// a compact dump of a tree, to compare two parses
static std::string dump(const JsonValue *v)
{
    // {"a":[1]} dumps as 0(1k:a(3n:1.000000,),), so kind, key, value and nesting all take part in
    // the comparison.
    std::string s = std::to_string(v->kind);
    if (v->key) s += std::string("k:") + v->key;
    if (v->kind == 2) s += std::string("s:") + v->text;
    if (v->kind == 3) s += "n:" + std::to_string(v->number);
    if (v->firstChild) {
        s += "(";
        for (JsonValue *c = v->firstChild; c; c = c->next) s += dump(c) + ",";
        s += ")";
    }
    return s;
}

TEST(Json, MembersKeepDocumentOrderAndLiteralKinds)
{
    JsonValue *r = parse("{\"n\":2.5,\"a\":[true,false,null],\"s\":\"hi\"}");
    ASSERT_EQ(r->kind, 0);
    JsonValue *n = r->firstChild, *a = n->next, *s = a->next;
    EXPECT_STREQ(n->key, "n");
    EXPECT_EQ(n->kind, 3);
    EXPECT_DOUBLE_EQ(n->number, 2.5);
    EXPECT_STREQ(a->key, "a");
    ASSERT_EQ(a->kind, 1);
    const int kinds[3] = {4, 5, 6};
    const double nums[3] = {1, 0, 0};
    int i = 0;
    for (JsonValue *c = a->firstChild; c; c = c->next, i++) {
        EXPECT_EQ(c->kind, kinds[i]);
        EXPECT_EQ(c->number, nums[i]);
        EXPECT_EQ(c->key, nullptr);
    }
    EXPECT_EQ(i, 3);
    EXPECT_STREQ(s->text, "hi");
    EXPECT_EQ(s->next, nullptr);
    EXPECT_EQ(jget(r, "s"), s);
    EXPECT_EQ(jat(a, 2)->kind, 6);
    EXPECT_EQ(jat(a, 3), nullptr);
    EXPECT_EQ(jlen(a), 3);
    jfree(r);
}

TEST(Json, PrettyPrintedEqualsCompact)
{
    JsonValue *a = parse("{\"a\":[1,{\"b\":\"c\"}],\"d\":{}}");
    // Blanks, a tab and a CR LF pair stand between the tokens; equal dumps show that none of them
    // leaves a trace in the tree.
    JsonValue *b = parse(" \n{ \"a\" :\t[ 1 ,\r\n { \"b\" : \"c\" } ] ,\n \"d\" : { } }\n");
    EXPECT_EQ(dump(a), dump(b));
    jfree(a);
    jfree(b);
}

TEST(Json, DuplicateKeysStayAndLookupsTakeTheFirst)
{
    JsonValue *r = parse("{\"a\":1,\"a\":2}");
    EXPECT_EQ(jlen(r), 0);                      // an object is not an array
    EXPECT_EQ(jget(r, "a")->number, 1);
    EXPECT_EQ(r->firstChild->next->number, 2);
    EXPECT_EQ(jget(r, "b"), nullptr);
    EXPECT_EQ(jget(jget(r, "a"), "a"), nullptr); // a number has no members
    jfree(r);
}

TEST(Json, EmptyContainersHaveNoChildren)
{
    JsonValue *r = parse("[{},[]]");
    EXPECT_EQ(jat(r, 0)->kind, 0);
    EXPECT_EQ(jat(r, 0)->firstChild, nullptr);
    EXPECT_EQ(jat(r, 1)->kind, 1);
    EXPECT_EQ(jat(r, 1)->firstChild, nullptr);
    jfree(r);
}

TEST(Json, StringEscapes)
{
    struct { const char *in, *out; } cases[] = {
        {"\"caf\\u00e9\"", "caf?"},
        {"\"a\\tb\"", "a\tb"},
        {"\"\\n\\r\\\\\\/\"", "\n\r\\/"},
        {"\"\"", ""},
        {"\"\\u12\"", "?12"},            // fewer than four characters left: only the u goes
        {"\"\\q\"", "q"},
        {"\"caf\xc3\xa9\"", "caf\xc3\xa9"},
    };
    for (auto &c : cases) {
        JsonValue *r = parse(c.in);
        ASSERT_EQ(r->kind, 2) << c.in;
        EXPECT_STREQ(r->text, c.out) << c.in;
        jfree(r);
    }
}

TEST(Json, BackslashBeforeQuoteDoesNotEscapeIt)
{
    // The text is ["ab\",7]. The quote after the backslash closes the string, so the 7 is a second
    // element; strict JSON would read on to the end inside an unclosed string.
    JsonValue *r = parse("[\"ab\\\",7]");
    ASSERT_EQ(jlen(r), 2);
    EXPECT_STREQ(jat(r, 0)->text, "ab\\");
    EXPECT_EQ(jat(r, 1)->number, 7);
    jfree(r);
}

TEST(Json, NumbersByStrtod)
{
    JsonValue *r = parse("[-1.5e3, 1e999, 0x10, 7]");
    EXPECT_DOUBLE_EQ(jat(r, 0)->number, -1500.0);
    // 1e999 is beyond the range of a double, for which strtod returns infinity.
    EXPECT_TRUE(isinf(jat(r, 1)->number));
    EXPECT_EQ(jat(r, 3)->number, 7);
    jfree(r);
}

TEST(Json, MalformedTextGivesWhatCouldBeRead)
{
    // missing colon tolerated, bad token read as 0 and skipped, missing bracket
    JsonValue *r = parse("{\"a\" 1, \"b\":[1,@,3");
    EXPECT_EQ(jget(r, "a")->number, 1);
    JsonValue *b = jget(r, "b");
    ASSERT_EQ(b->kind, 1);
    // The @ still fills a slot, so the 3 stays at index 2 and the array counts three elements.
    EXPECT_EQ(jlen(b), 3);
    EXPECT_EQ(jat(b, 1)->kind, 3);
    EXPECT_EQ(jat(b, 1)->number, 0);
    jfree(r);
}

TEST(Json, ReaderNeverPassesTheEndOfTheText)
{
    // Each text breaks off inside a token or an open container. The returned end may sit on the
    // closing nul but not beyond it.
    const char *cases[] = {"{", "[", "\"", "{\"", "{\"a\"", "{\"a\":", "[1,", "\"abc\\", "{a", "tru", "-", "[[[", "{\"a\":{\"b\":["};
    for (const char *c : cases) {
        const char *end = 0;
        JsonValue *r = parse(c, &end);
        EXPECT_GE(end, c) << c;
        EXPECT_LE(end, c + strlen(c)) << c;
        jfree(r);
    }
}

TEST(Json, DeepNestingStopsInsteadOfOverflowingTheStack)
{
    std::string deep(200000, '[');
    const char *end = 0;
    JsonValue *r = parse(deep.c_str(), &end);
    EXPECT_GT(end, deep.c_str());
    EXPECT_LE(end, deep.c_str() + deep.size());
    int depth = 0;
    // Each bracket adds one array as the first child of the one before, so following firstChild
    // measures how deep the reader went before it stopped.
    for (JsonValue *v = r; v && v->kind == 1; v = v->firstChild) depth++;
    EXPECT_LE(depth, JSON_MAX_DEPTH);
    EXPECT_GT(depth, 32);
    jfree(r);
}

TEST(Json, LongListsAndFreeOfNull)
{
    std::string s = "[";
    // The elements form one chain of 100,001 siblings; a reader or jfree that recursed once per
    // sibling would nest just as deep.
    for (int i = 0; i < 100000; i++) s += "{\"k\":\"v\"},";
    s += "1]";
    JsonValue *r = parse(s.c_str());
    EXPECT_EQ(jlen(r), 100001);
    jfree(r);
    jfree(nullptr);
}

TEST(Json, IntegerConversionSaturates)
{
    EXPECT_EQ(jtoi(3.9), 3);
    EXPECT_EQ(jtoi(-3.9), -3);
    EXPECT_EQ(jtoi(1e300), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would have
    // a wider type.
    EXPECT_EQ(jtoi(-1e300), -2147483647 - 1);
    EXPECT_EQ(jtoi(NAN), 0);
}

// A text of millions of values looks for a close request as it reads: once asked, the
// tree ends there as at the budget (json_over), long before the text does.
static int always_close(void) { return 1; }

TEST(Json, ACloseRequestEndsALongRead)
{
    std::string s = "[";
    for (int i = 0; i < 1000000; i++) s += "0,";
    s += "0]";
    struct Case { const char *name; int (*close)(void); int cut; };
    const Case cases[] = { { "no close request", nullptr, 0 }, { "a close request", always_close, 1 } };
    for (const Case &c : cases) {
        load_stop_clear();
        g_app.close_requested = c.close;
        // With the largest budget, only the close request is left to cut the reading short.
        json_budget(LONG_MAX);
        JsonValue *r = parse(s.c_str());
        g_app.close_requested = nullptr;
        EXPECT_EQ(json_over(), c.cut) << c.name;
        // The request has to be noticed within the first 65,536 of the 1,000,001 values.
        if (c.cut) { EXPECT_LE(jlen(r), 65536) << c.name; }
        else { EXPECT_EQ(jlen(r), 1000001) << c.name; }
        jfree(r);
    }
    // The stop state and the budget outlive this test, so both are reset for the parses that
    // follow in the same process.
    load_stop_clear();
    json_budget(LONG_MAX);
}
