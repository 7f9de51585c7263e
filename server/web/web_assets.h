// The pages and built-in pictures, compiled into the program (embed_assets.cmake writes them).
#pragma once

#include <string_view>

namespace web::assets {

extern const std::string_view kIndexHtml;
extern const std::string_view kScreenHtml;
extern const std::string_view kScreenJs;
extern const std::string_view kScreenCss;
extern const std::string_view kUnitAndScoreJpg;
extern const std::string_view kScoreAloneJpg;
extern const std::string_view kSplashJpg;
extern const std::string_view kLogoGif;

}  // namespace web::assets
