#include <gtest/gtest.h>

#include "core/Duplicates.h"

namespace brim::core {
namespace {

struct KeyCase {
    std::string url, key;
};

void expectKeys(const std::vector<KeyCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(DuplicateKey(c.url), c.key);
        // A key is its own key: nothing is encoded or removed twice.
        EXPECT_EQ(DuplicateKey(c.key), c.key);
    }
}

TEST(DuplicateKey, NormalisesWhatNoServerTellsApart) {
    expectKeys({
        // Scheme and host in lower case.
        {"HTTP://example.com/", "http://example.com/"},
        {"HtTpS://Example.COM/Path", "https://example.com/Path"},
        {"http://[FE80::1]/", "http://[fe80::1]/"},
        // Default ports dropped, others kept.
        {"http://example.com:80/a", "http://example.com/a"},
        {"https://example.com:443/a", "https://example.com/a"},
        {"https://example.com:0443/a", "https://example.com/a"},
        {"http://example.com:/a", "http://example.com/a"},
        {"http://example.com:8080/a", "http://example.com:8080/a"},
        {"https://example.com:80/a", "https://example.com:80/a"},
        // An empty path is "/".
        {"http://example.com", "http://example.com/"},
        {"http://example.com?q=1", "http://example.com/?q=1"},
        // Unreserved characters decoded; other encodings kept, in upper case.
        {"http://example.com/%7Euser/%41%62c%2D%2e%5F", "http://example.com/~user/Abc-._"},
        {"http://example.com/?q=%61%7e", "http://example.com/?q=a~"},
        {"http://example.com/a%2fb?x=%3d%26", "http://example.com/a%2Fb?x=%3D%26"},
        {"http://example.com/%e3%81%82", "http://example.com/%E3%81%82"},
        // What an address cannot hold is encoded, as a browser sends it.
        {"http://example.com/あ?q=日本", "http://example.com/%E3%81%82?q=%E6%97%A5%E6%9C%AC"},
        {"http://example.com/a b?q=c d", "http://example.com/a%20b?q=c%20d"},
        // Dot segments removed, those spelled encoded too, after decoding.
        {"http://example.com/a/./b/../c", "http://example.com/a/c"},
        {"http://example.com/a/b/..", "http://example.com/a/"},
        {"http://example.com/../a", "http://example.com/a"},
        {"http://example.com/a/%2E%2E/../b", "http://example.com/b"},
        {"http://example.com/a/%2e/b", "http://example.com/a/b"},
        // The fragment dropped.
        {"http://example.com/a#top", "http://example.com/a"},
        {"http://example.com/a?b=1#", "http://example.com/a?b=1"},
        {"http://example.com/a#x#y", "http://example.com/a"},
        // An empty query is none, as the library writes it.
        {"http://example.com/a?", "http://example.com/a"},
    });
}

TEST(DuplicateKey, InternationalHostsInTheirAsciiForm) {
    expectKeys({
        {"http://bücher.example/", "http://xn--bcher-kva.example/"},
        {"http://Bücher.Example/", "http://xn--bcher-kva.example/"},
        {"http://b%C3%BCcher.example/", "http://xn--bcher-kva.example/"},
        {"http://XN--BCHER-KVA.example/", "http://xn--bcher-kva.example/"},
        {"https://日本語.jp/ページ", "https://xn--wgv71a119e.jp/%E3%83%9A%E3%83%BC%E3%82%B8"},
        {"http://ＥＸＡＭＰＬＥ.com/", "http://example.com/"},
        // Not mapped to "ss": the name a browser looks up today.
        {"http://faß.de/", "http://xn--fa-hia.de/"},
    });
}

TEST(DuplicateKey, DropsTrackingParametersOnly) {
    expectKeys({
        {"http://example.com/?utm_source=news&utm_medium=mail&utm_campaign=x",
         "http://example.com/"},
        {"http://example.com/a?id=7&utm_source=news#top", "http://example.com/a?id=7"},
        {"http://example.com/a?utm_content=1&id=7&utm_term", "http://example.com/a?id=7"},
        {"http://example.com/a?fbclid=1&gclid=2&dclid=3&mc_eid=4&mc_cid=5&igshid=6&yclid=7",
         "http://example.com/a"},
        {"http://example.com/a?b=1&fbclid=x&a=2", "http://example.com/a?b=1&a=2"},
        {"http://example.com/a?utm_=1&x=2", "http://example.com/a?x=2"},
        // Recognised once unreserved characters are decoded.
        {"http://example.com/a?utm%5Fsource=1&%66bclid=2&x=3", "http://example.com/a?x=3"},
        // Names that only look alike stay.
        {"http://example.com/a?UTM_SOURCE=1", "http://example.com/a?UTM_SOURCE=1"},
        {"http://example.com/a?utm=1&xutm_source=2&fbclid2=3&my_gclid=4",
         "http://example.com/a?utm=1&xutm_source=2&fbclid2=3&my_gclid=4"},
        {"http://example.com/a?q=utm_source", "http://example.com/a?q=utm_source"},
    });
    EXPECT_TRUE(IsTrackingParameter("utm_source"));
    EXPECT_TRUE(IsTrackingParameter("igshid"));
    EXPECT_FALSE(IsTrackingParameter("utm"));
    EXPECT_FALSE(IsTrackingParameter(""));
}

TEST(DuplicateKey, KeepsWhatAServerMayRead) {
    expectKeys({
        {"http://example.com/Page", "http://example.com/Page"},
        {"http://example.com/page/", "http://example.com/page/"},
        {"http://example.com/page", "http://example.com/page"},
        {"http://example.com/a?b=2&a=1", "http://example.com/a?b=2&a=1"},
        {"http://example.com/a?a=1&&b=2&", "http://example.com/a?a=1&&b=2&"},
        {"http://example.com/a?q=a+b;c", "http://example.com/a?q=a+b;c"},
        {"http://example.com/a?Q=X", "http://example.com/a?Q=X"},
        {"http://user:Secret@example.com/", "http://user:Secret@example.com/"},
        {"http://example.com/a!$&'()*+,;=:@b", "http://example.com/a!$&'()*+,;=:@b"},
        // Never encoded twice, nor a "%" that starts no encoding mended.
        {"http://example.com/a%252F", "http://example.com/a%252F"},
        {"http://example.com/100%zz%4", "http://example.com/100%zz%4"},
        {"http://example.com./", "http://example.com./"},
    });
    // Each of these differs from the others.
    const std::vector<std::string> distinct = {
        "http://example.com/page",         "http://example.com/Page",
        "http://example.com/page/",        "https://example.com/page",
        "http://example.com:81/page",      "http://example.com/page?a=1",
        "http://example.com/page?a=2",     "http://example.com/page?a=1&b=2",
        "http://example.com/page?b=2&a=1", "http://www.example.com/page",
        "http://example.com/page%2F",
    };
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        for (std::size_t j = i + 1; j < distinct.size(); ++j) {
            EXPECT_NE(DuplicateKey(distinct[i]), DuplicateKey(distinct[j]))
                << distinct[i] << " " << distinct[j];
        }
    }
}

TEST(DuplicateKey, OtherSchemes) {
    expectKeys({
        {"FTP://FTP.Example.com:21/pub/../a", "ftp://ftp.example.com/a"},
        {"ftp://ftp.example.com:2121/a", "ftp://ftp.example.com:2121/a"},
        {"Foo://Host/X#y", "foo://host/X"},
        // No authority, or a file's: compared as written.
        {"mailto:Someone@Example.com", "mailto:Someone@Example.com"},
        {"javascript:alert('#')", "javascript:alert('#')"},
        {"about:blank", "about:blank"},
        {"file:///C:/Users/a/../b.html", "file:///C:/Users/a/../b.html"},
        {"file:///home/a/../b.html#x", "file:///home/a/../b.html#x"},
        {"FILE:///home/a", "FILE:///home/a"},
    });
}

TEST(DuplicateKey, InvalidAddressesAreComparedAsWritten) {
    expectKeys({
        {"not an address", "not an address"},
        {"example.com/page", "example.com/page"},
        {"http://", "http://"},
        {"http://exa mple.com/", "http://exa mple.com/"},
        {"http://example.com:99999/", "http://example.com:99999/"},
        {"http://[::1/", "http://[::1/"},
        {"http://%zz/", "http://%zz/"},
        {"http://-bad-.例え.jp/", "http://-bad-.例え.jp/"},
        {"http://example.com/\x1b[31m", "http://example.com/\x1b[31m"},
        {"\xff\xfe junk", "\xff\xfe junk"},
    });
    EXPECT_EQ(DuplicateKey(""), "");
}

FavoriteItem row(std::string name, std::string url) {
    return {std::move(name), "\\", {}, std::move(url), "/f/" + name};
}

std::string names(const DuplicateGroup& g) {
    std::string s;
    for (const auto& f : g.favorites)
        s += f.name + " ";
    return s;
}

TEST(GroupDuplicates, GroupsInTheOrderOfTheirFirstFavorite) {
    const auto groups = GroupDuplicates({
        row("a", "http://b.example/x"),
        row("b", "http://a.example/"),
        row("c", "HTTP://A.example:80#top"),
        row("d", "http://b.example/x?utm_source=feed"),
        row("e", "http://b.example/X"),
        row("f", ""),
        row("g", ""),
        row("h", "mailto:me@example.com"),
        row("i", "mailto:me@example.com"),
        row("j", "http://a.example/?fbclid=1"),
        row("k", "http://c.example/"),
    });
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].address, "http://b.example/x");
    EXPECT_EQ(names(groups[0]), "a d ");
    EXPECT_EQ(groups[1].address, "http://a.example/");
    EXPECT_EQ(names(groups[1]), "b c j ");
    EXPECT_EQ(groups[2].address, "mailto:me@example.com");
    EXPECT_EQ(names(groups[2]), "h i ");
    // Each favorite comes whole, as the walk gave it.
    EXPECT_EQ(groups[1].favorites[1], row("c", "HTTP://A.example:80#top"));
    EXPECT_TRUE(GroupDuplicates({}).empty());
    EXPECT_TRUE(GroupDuplicates({row("a", "http://x/"), row("b", "http://y/")}).empty());
}

}  // namespace
}  // namespace brim::core
