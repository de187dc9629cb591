/*
 * Checks how an image key is joined to a base address: which keys give an address, which give an
 * empty one, and how slashes, dot segments and reserved characters come out.
 */
#include "LQImageAddress.h"
#include "TestSupport.h"

namespace
{

TEST(LQImageAddressTest, KeysJoinTheBaseWithExactlyOneSlash)
{
    const QString base = "https://img.example.com/comm";
    // The "%" of a key is escaped as well, to "%25", so "a%2F..%2Fb.jpg" stays one file name
    // instead of turning into a path with a ".." step.
    const struct {
        QString key;
        QString address; // empty: no address
    } cases[] = {
        { "a/b.jpg", "https://img.example.com/comm/a/b.jpg" },
        { "/a/b.jpg", "https://img.example.com/comm/a/b.jpg" },
        { "a//b.jpg/", "https://img.example.com/comm/a/b.jpg" },
        { "http://other.host/x.png", "https://img.example.com/comm/http:/other.host/x.png" },
        { "", "" },
        { "///", "" },
        { "a b.jpg", "" },
        // Hostile keys stay inside the image folder.
        { "../secret.txt", "" },
        { "a/../../etc/passwd", "" },
        { "./a.jpg", "" },
        { "a/..", "" },
        { "a.jpg?token=1", "https://img.example.com/comm/a.jpg%3Ftoken=1" },
        { "a.jpg#frag", "https://img.example.com/comm/a.jpg%23frag" },
        { "a%2F..%2Fb.jpg", "https://img.example.com/comm/a%252F..%252Fb.jpg" },
        { "..a/b..jpg", "https://img.example.com/comm/..a/b..jpg" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LQImageAddress::urlWithBase(base, c.key).toString(), c.address)
            << c.key.toStdString();
        // A base that already ends in a slash must give the same address, not a doubled slash.
        EXPECT_EQ(LQImageAddress::urlWithBase(base + "/", c.key).toString(), c.address)
            << c.key.toStdString();
    }
}

} // namespace
