/*
 * Collects chart marks as SVG text and puts them together in Svg(). Each drawing method converts
 * its values to pixels at once through X() and Y(), so SetSlots, which changes the x range, has to
 * be called before marks are added. Bands gather in back_, other marks in body_ in call order, so
 * a later mark covers an earlier one. Svg() lays down bands, grid, axes, marks and legend in that
 * order and changes nothing, so it can be called again.
 */
#include "app/balance/SvgChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Sizes in pixels. The margins hold the title, tick labels and axis titles and leave a plot area
// of 560 by 236.
constexpr double kWidth = 640.0, kHeight = 320.0;
constexpr double kLeft = 64.0, kRight = 16.0, kTop = 36.0, kBottom = 48.0;

// Pixel coordinates to a tenth, which keeps the SVG text short.
std::string Num(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// Makes text fit for SVG content and quoted attributes: "a<b" becomes "a&lt;b". The output isn't
// scanned again, so the ampersands it adds stay as they are.
std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// A round step (1, 2 or 5 times a power of ten) that cuts 0..max into about five parts.
double TickStep(double max)
{
    // The logarithm needs a positive number, and a step of 0 would keep the tick loops in Svg()
    // from ending.
    if (max <= 0.0) return 1.0;
    const double raw = max / 5.0;
    // For a max of 60 the raw step is 12 and the power 10; 1 x 10 is too small and 2 x 10 fits, so
    // ticks come every 20.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= raw) return m * power;
    // Reached when the raw step is over 5 times the power: a max of 42 gives 8.4 with power 1, so
    // the step is 10.
    return 10.0 * power;
}

// Ticks are summed up step by step, so a whole number may be off by a rounding error; the
// tolerance still prints it whole. "%.0f" also keeps a million as 1000000, where "%g" would give
// 1e+06.
std::string TickText(double v)
{
    char text[32];
    if (std::fabs(v - std::round(v)) < 1e-9) std::snprintf(text, sizeof text, "%.0f", v);
    else std::snprintf(text, sizeof text, "%g", v);
    return text;
}

}  // namespace

// A maximum of 0 or less becomes 1, because X() and Y() divide by the range. The y range gets 8%
// headroom, so 100 gives a scale up to 108.
SvgChart::SvgChart(std::string title, std::string xTitle, std::string yTitle, double xMax, double yMax)
    : title_(std::move(title)), xTitle_(std::move(xTitle)), yTitle_(std::move(yTitle)),
      xMax_(xMax > 0.0 ? xMax : 1.0), yMax_(yMax > 0.0 ? yMax * 1.08 : 1.0)
{
}

// Replaces the constructor's x range: three names give -0.5..2.5. An empty list counts as one
// slot, which keeps the range from shrinking to zero width.
void SvgChart::SetSlots(std::vector<std::string> names)
{
    slots_ = std::move(names);
    xMin_ = -0.5;
    xMax_ = static_cast<double>(std::max<std::size_t>(slots_.size(), 1)) - 0.5;
}

// Linear from the x range to the plot's width, without clamping. With four slots, slot 0 lands at
// 64 + 0.5 / 4 * 560 = 134.
double SvgChart::X(double x) const { return kLeft + (x - xMin_) / (xMax_ - xMin_) * (kWidth - kLeft - kRight); }

// SVG's y grows downwards, so larger values give smaller pixels: 0 lies at 272 and yMax_ at 36.
// Values outside the scale are held at its edges.
double SvgChart::Y(double y) const
{
    const double clamped = std::min(std::max(y, 0.0), yMax_);
    return kHeight - kBottom - clamped / yMax_ * (kHeight - kTop - kBottom);
}

// With steps, an extra point at the new x and the old y makes the line run flat and then jump:
// (0,1) to (5,2) passes through (5,1).
void SvgChart::Line(const std::vector<std::pair<double, double>>& points, const std::string& color, bool steps)
{
    if (points.empty()) return;
    std::string path;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0 && steps) path += Num(X(points[i].first)) + "," + Num(Y(points[i - 1].second)) + " ";
        path += Num(X(points[i].first)) + "," + Num(Y(points[i].second)) + " ";
    }
    body_ += "<polyline fill=\"none\" stroke=\"" + color + "\" stroke-width=\"1.5\" points=\"" + path + "\"/>\n";
}

// Stands on the zero line; a negative value is clamped by Y() and gives a bar of no height.
void SvgChart::Bar(double x, double halfWidth, double y, const std::string& color)
{
    const double left = X(x - halfWidth), right = X(x + halfWidth);
    body_ += "<rect x=\"" + Num(left) + "\" y=\"" + Num(Y(y)) + "\" width=\"" + Num(right - left) + "\" height=\"" +
             Num(Y(0.0) - Y(y)) + "\" fill=\"" + color + "\" fill-opacity=\"0.75\"/>\n";
}

// The upper quartile is the rectangle's top, as it has the smaller pixel y. The height is at least
// 1 pixel so that equal quartiles remain visible, and the middle line comes last to lie over the
// fill.
void SvgChart::Box(double x, double halfWidth, double low, double high, double middle, const std::string& color)
{
    const double left = X(x - halfWidth), right = X(x + halfWidth);
    body_ += "<rect x=\"" + Num(left) + "\" y=\"" + Num(Y(high)) + "\" width=\"" + Num(right - left) +
             "\" height=\"" + Num(std::max(Y(low) - Y(high), 1.0)) + "\" fill=\"" + color +
             "\" fill-opacity=\"0.5\" stroke=\"" + color + "\"/>\n";
    body_ += "<line x1=\"" + Num(left) + "\" x2=\"" + Num(right) + "\" y1=\"" + Num(Y(middle)) + "\" y2=\"" +
             Num(Y(middle)) + "\" stroke=\"#222\" stroke-width=\"2\"/>\n";
}

// A vertical line with end caps. The caps reach 5 pixels to each side whatever the x scale.
void SvgChart::Whisker(double x, double low, double high)
{
    const double px = X(x);
    body_ += "<line x1=\"" + Num(px) + "\" x2=\"" + Num(px) + "\" y1=\"" + Num(Y(low)) + "\" y2=\"" + Num(Y(high)) +
             "\" stroke=\"#222\"/>\n";
    for (double y : {low, high})
        body_ += "<line x1=\"" + Num(px - 5) + "\" x2=\"" + Num(px + 5) + "\" y1=\"" + Num(Y(y)) + "\" y2=\"" +
                 Num(Y(y)) + "\" stroke=\"#222\"/>\n";
}

void SvgChart::Dot(double x, double y, const std::string& color)
{
    body_ += "<circle cx=\"" + Num(X(x)) + "\" cy=\"" + Num(Y(y)) + "\" r=\"3\" fill=\"" + color +
             "\" stroke=\"#fff\" stroke-width=\"0.5\"/>\n";
}

// Spans the full plot width in pixels, so it doesn't depend on the x range. It goes into back_ and
// stays behind grid and marks even when added after them.
void SvgChart::Band(double low, double high, const std::string& label)
{
    back_ += "<rect x=\"" + Num(kLeft) + "\" y=\"" + Num(Y(high)) + "\" width=\"" + Num(kWidth - kLeft - kRight) +
             "\" height=\"" + Num(Y(low) - Y(high)) + "\" fill=\"#4caf50\" fill-opacity=\"0.15\"/>\n";
    back_ += "<text x=\"" + Num(kWidth - kRight - 4) + "\" y=\"" + Num(Y(high) + 12) +
             "\" text-anchor=\"end\" font-size=\"11\" fill=\"#2e7d32\">" + Escape(label) + "</text>\n";
}

// The text is centred 6 pixels above the point, clear of a bar's top or a whisker's cap.
void SvgChart::Note(double x, double y, const std::string& text)
{
    body_ += "<text x=\"" + Num(X(x)) + "\" y=\"" + Num(Y(y) - 6) + "\" text-anchor=\"middle\" font-size=\"10\">" +
             Escape(text) + "</text>\n";
}

// Only stores the entry; Svg() places it once all the entries are known.
void SvgChart::Legend(const std::string& text, const std::string& color) { legend_.emplace_back(text, color); }

std::string SvgChart::Svg() const
{
    // The legend runs in rows under the chart, as many as its entries need.
    std::string legend;
    double legendX = kLeft, legendY = kHeight + 4.0;
    for (const auto& [text, color] : legend_) {
        // Text can't be measured here, so the width is estimated at 6.5 pixels a character plus 18
        // for the colour square and gaps: "seed 1" takes 57.
        const double width = 18.0 + 6.5 * static_cast<double>(text.size());
        // Wraps when the entry would cross the right margin, but never at the start of a row, so
        // an overlong entry doesn't leave an empty row above it.
        if (legendX > kLeft && legendX + width > kWidth - kRight) legendX = kLeft, legendY += 16.0;
        legend += "<rect x=\"" + Num(legendX) + "\" y=\"" + Num(legendY) + "\" width=\"10\" height=\"10\" fill=\"" + color +
                  "\"/>\n";
        legend += "<text x=\"" + Num(legendX + 13) + "\" y=\"" + Num(legendY + 9) + "\">" + Escape(text) + "</text>\n";
        legendX += width;
    }
    // The picture grows with the legend: one row makes it 340 high, each further row adds 16, and
    // without a legend it stays at 320.
    const double height = legend_.empty() ? kHeight : legendY + 16.0;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + Num(kWidth) + " " + Num(height) +
                      "\" width=\"" + Num(kWidth) + "\" height=\"" + Num(height) +
                      "\" font-family=\"sans-serif\" font-size=\"11\">\n";
    svg += "<text x=\"" + Num(kLeft) + "\" y=\"18\" font-size=\"14\" font-weight=\"bold\">" + Escape(title_) + "</text>\n";
    svg += back_;
    // y grid and ticks
    const double yStep = TickStep(yMax_ / 1.08);
    // The step comes from the maximum without headroom, while the lines run on to the full scale:
    // a maximum of 60 gives 0, 20, 40 and 60 on a scale up to 64.8. The small tolerance keeps the
    // last tick when the sum is slightly over.
    for (double y = 0.0; y <= yMax_ + 1e-9; y += yStep) {
        svg += "<line x1=\"" + Num(kLeft) + "\" x2=\"" + Num(kWidth - kRight) + "\" y1=\"" + Num(Y(y)) + "\" y2=\"" +
               Num(Y(y)) + "\" stroke=\"#ddd\"/>\n";
        svg += "<text x=\"" + Num(kLeft - 6) + "\" y=\"" + Num(Y(y) + 4) + "\" text-anchor=\"end\">" + TickText(y) +
               "</text>\n";
    }
    // x ticks: the slots' names or round numbers
    if (!slots_.empty()) {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            svg += "<text x=\"" + Num(X(static_cast<double>(i))) + "\" y=\"" + Num(kHeight - kBottom + 16) +
                   "\" text-anchor=\"middle\">" + Escape(slots_[i]) + "</text>\n";
    } else {
        // On a number line xMin_ is still 0, so ticks can start there.
        const double xStep = TickStep(xMax_);
        for (double x = 0.0; x <= xMax_ + 1e-9; x += xStep)
            svg += "<text x=\"" + Num(X(x)) + "\" y=\"" + Num(kHeight - kBottom + 16) + "\" text-anchor=\"middle\">" +
                   TickText(x) + "</text>\n";
    }
    // The axes follow the grid, so the dark line covers the grey one at zero.
    svg += "<line x1=\"" + Num(kLeft) + "\" x2=\"" + Num(kWidth - kRight) + "\" y1=\"" + Num(Y(0)) + "\" y2=\"" +
           Num(Y(0)) + "\" stroke=\"#444\"/>\n";
    svg += "<line x1=\"" + Num(kLeft) + "\" x2=\"" + Num(kLeft) + "\" y1=\"" + Num(kTop) + "\" y2=\"" + Num(Y(0)) +
           "\" stroke=\"#444\"/>\n";
    svg += "<text x=\"" + Num((kLeft + kWidth - kRight) / 2) + "\" y=\"" + Num(kHeight - 10) +
           "\" text-anchor=\"middle\">" + Escape(xTitle_) + "</text>\n";
    svg += "<text transform=\"translate(14 " + Num((kTop + kHeight - kBottom) / 2) +
           ") rotate(-90)\" text-anchor=\"middle\">" + Escape(yTitle_) + "</text>\n";
    svg += body_;
    svg += legend;
    svg += "</svg>\n";
    return svg;
}

// Ten colours, then over again: index 10 gets the colour of index 0. The palette is static, so the
// returned reference stays valid.
const std::string& SvgChart::Color(std::size_t index)
{
    static const std::vector<std::string> palette = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd",
                                                     "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};
    return palette[index % palette.size()];
}
