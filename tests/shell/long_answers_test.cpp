/*
 * Tests the store of long answers that the page fetches by address. park_long_answer keeps a text
 * and returns an address under the asset origin and the long-answer path. take_long_answer returns
 * the text for that path once and then forgets it. Answers that are never fetched are dropped
 * oldest first.
 */
#include "platform/linux/gtk/asset_scheme.h"
#include "platform/linux/gtk/long_answers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vantrel::platform;

namespace {

// The request path of an address the page is given.
std::string path_of(std::string const& address)
{
    // Checks the prefix, then strips the origin, leaving the request path that take_long_answer
    // expects.
    EXPECT_TRUE(address.starts_with(std::string(asset_origin) + std::string(long_answer_path))) << address;
    return address.substr(asset_origin.size());
}

}

TEST(LongAnswers, EachIsServedOnceUnderItsOwnName)
{
    auto first = path_of(park_long_answer("{\"ok\":true,\"value\":1}"));
    auto second = path_of(park_long_answer("{\"ok\":true,\"value\":2}"));
    EXPECT_NE(first, second);

    EXPECT_EQ(take_long_answer(second), "{\"ok\":true,\"value\":2}");
    EXPECT_EQ(take_long_answer(second), std::nullopt);
    EXPECT_EQ(take_long_answer(first), "{\"ok\":true,\"value\":1}");

    // The bare prefix, a made-up name, an unrelated path and an already taken path all give
    // nothing.
    for (std::string path : { std::string(long_answer_path), std::string(long_answer_path) + "0123", std::string("/index.html"), first })
        EXPECT_EQ(take_long_answer(path), std::nullopt) << path;
}

TEST(LongAnswers, AnswersNobodyFetchedGiveWayOldestFirst)
{
    std::vector<std::string> paths;
    // With nine answers parked and none fetched, the oldest is gone while the later eight are
    // still served.
    for (int i = 0; i < 9; ++i)
        paths.push_back(path_of(park_long_answer(std::to_string(i))));
    EXPECT_EQ(take_long_answer(paths.front()), std::nullopt);
    for (int i = 1; i < 9; ++i)
        EXPECT_EQ(take_long_answer(paths[i]), std::to_string(i));
}
