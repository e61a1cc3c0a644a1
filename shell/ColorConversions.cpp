#include "ColorConversions.h"

namespace {

float clampf(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

float hueToChannel(float p, float q, float t)
{
    if (t < 0.0f)
        t += 1.0f;
    if (t > 1.0f)
        t -= 1.0f;
    if (6.0f * t < 1.0f)
        return p + (q - p) * 6.0f * t;
    if (2.0f * t < 1.0f)
        return q;
    if (3.0f * t < 2.0f)
        return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    return p;
}

unsigned char toByte(float channel)
{
    return static_cast<unsigned char>(clampf(channel * 255.0f, 0.0f, 255.0f));
}

} // namespace

void RGBtoHSL(const tagCOLOR_RGB* rgb, tagCOLOR_HSL* hsl)
{
    const float r = rgb->r / 255.0f;
    const float g = rgb->g / 255.0f;
    const float b = rgb->b / 255.0f;
    float max = r > g ? r : g;
    max = max > b ? max : b;
    float min = r < g ? r : g;
    min = min < b ? min : b;

    float H = 0.0f;
    float S = 0.0f;
    float L = 0.0f;
    if (max == min) {
        H = 240.0f;
        S = 0.0f;
        L = (max + min) * 0.5f;
    } else {
        const float d = max - min;
        if (max == r && g >= b)
            H = (g - b) * 60.0f / d;
        else if (max == r && g < b)
            H = (g - b) * 60.0f / d + 360.0f;
        else if (max == g)
            H = (b - r) * 60.0f / d + 120.0f;
        else if (max == b)
            H = (r - g) * 60.0f / d + 240.0f;
        else
            H = 0.0f;
        L = (max + min) * 0.5f;
        if (L == 0.0f)
            S = 0.0f;
        else if (L <= 0.5f)
            S = d / (max + min);
        else
            S = d / (2.0f - (max + min));
    }

    hsl->h = clampf(H, 0.0f, 360.0f);
    hsl->s = S > 1.0f ? 100.0f : (S < 0.0f ? 0.0f : S) * 100.0f;
    hsl->l = L > 1.0f ? 100.0f : L * 100.0f;
}

void HSLtoRGB(const tagCOLOR_HSL* hsl, tagCOLOR_RGB* rgb)
{
    const float L = hsl->l / 100.0f;
    if (hsl->s == 0.0f) {
        rgb->r = rgb->g = rgb->b = toByte(L);
        return;
    }
    const float S = hsl->s / 100.0f;
    const float q = L < 0.5f ? L * (1.0f + S) : L + S - L * S;
    const float p = 2.0f * L - q;
    const float h = hsl->h / 360.0f;
    // A third rounded down, so that hue 0 puts green and blue on the same side of 2/3.
    const float third = 0.33333331f;
    rgb->r = toByte(hueToChannel(p, q, h + third));
    rgb->g = toByte(hueToChannel(p, q, h));
    rgb->b = toByte(hueToChannel(p, q, h - third));
}

void RGB2HSL(unsigned char r, unsigned char g, unsigned char b, float* h, float* s, float* l)
{
    const tagCOLOR_RGB rgb{r, g, b};
    tagCOLOR_HSL hsl{};
    RGBtoHSL(&rgb, &hsl);
    *h = hsl.h * 240.0f / 360.0f;
    *s = hsl.s * 240.0f / 100.0f;
    *l = 240.0f * hsl.l / 100.0f;
}

void HSL2RGB(float h, float s, float l, unsigned char* r, unsigned char* g, unsigned char* b)
{
    const tagCOLOR_HSL hsl{h * 360.0f / 240.0f, s * 100.0f / 240.0f, l * 100.0f / 240.0f};
    tagCOLOR_RGB rgb{};
    HSLtoRGB(&hsl, &rgb);
    *r = rgb.r;
    *g = rgb.g;
    *b = rgb.b;
}
