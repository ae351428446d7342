#pragma once
// The widget on which the digitizing pages show what the probe captures: a square
// metric grid on a dark rounded background, a status text of up to two lines and,
// while a capture runs, the live trace of the probe samples with a glowing marker
// on the newest one. Subclasses decide what is shown when no capture runs.
//
// Painting is timed: slow paints raise drawPointsEveryNSamples, the number of
// samples the capture code lets pass between repaints, fast paints lower it again.

#include "foundation/vector3.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace quarn {

class KroGridDrawing : public QWidget {
    Q_OBJECT

public:
    explicit KroGridDrawing(QWidget* parent = nullptr);

    // Stores the text and repaints at once. The text is painted, so it is also
    // the drawing's accessible description, for screen readers.
    void setStatusText(const QString& text);
    const QString& statusText() const { return statusText_; }

    // A capture shows the live trace until endCapture, which drops the samples.
    void beginCapture();
    void endCapture();
    bool isLive() const { return live_; }

    // The point of the samples shown in the middle of the live view (metres).
    void setViewCenter(double x, double y);
    // Appends a sample (metres) without repainting: the capture code repaints
    // every drawPointsEveryNSamples samples.
    void addSample(const XYZ::vector3& point);
    const std::vector<XYZ::vector3>& samples() const { return samples_; }

    // The grid's scale label: "10 cm" for 0.1 m, "1 m" for 1 m, "5 mm" for 5 mm.
    static QString scaleLabel(double gridStepMetres);
    // The step after one paint that took paintMs: slower than 40 ms raises it up
    // to 10, otherwise it falls towards 0 (so slow paints at 10 alternate 9 and 10).
    static unsigned nextRepaintStep(unsigned step, std::int64_t paintMs);
    // A status text too wide for one line breaks at the first space from
    // n/2 - n/10 on (n characters); the second line keeps that space. Without
    // such a space the text stays one line.
    static QStringList splitStatusText(const QString& text);
    // `font`, made smaller where needed (in half points, down to 6 points) until
    // every one of `lines` fits `width` pixels.
    static QFont fittingFont(const QFont& font, const QStringList& lines, int width);

    double viewExtent = 2.0;  // metres: the side of the square area shown
    double gridStep = 0.1;    // metres between grid lines
    // Repaint step for live samples; 0 and 1 both mean every sample.
    unsigned drawPointsEveryNSamples = 0;

protected:
    // Paints the whole content with `painter`.
    virtual void draw() = 0;
    void paintEvent(QPaintEvent* event) override;

    // Begins painting on the widget with antialiasing, draws the live samples
    // while a capture runs and the idle picture otherwise, and ends painting.
    void drawLiveOr(const std::function<void()>& idlePicture);

    void drawBackground();
    void drawGrid();
    void drawStatusText();
    void drawLiveSamples();

    // The centred square of the widget that the grid and pictures map onto.
    QRect squareViewport() const;

    QPainter painter;
    QColor innerColour{Qt::black};
    QColor outerColour{Qt::black};

private:
    // What the live picture under the newest sample's glow depends on besides the
    // samples: another key means drawing it afresh.
    struct LiveLayerKey {
        QSize size;
        qreal pixelRatio = 1.0;
        int dpiX = 0;
        int dpiY = 0;
        double viewCenterX = 0.0;
        double viewCenterY = 0.0;
        double viewExtent = 0.0;
        double gridStep = 0.0;
        QColor inner;
        QColor outer;
        QString statusText;
        bool highContrast = false;
        bool operator==(const LiveLayerKey& other) const;
    };
    LiveLayerKey liveLayerKey() const;
    // Brings the live layer up to date: drawn afresh when its key changed, else
    // only the samples added since the last paint are stroked onto it.
    void updateLiveLayer();
    // Sets `painter` up to draw in the live view's coordinates (metres).
    void enterLiveView();
    void strokeNewSamples();
    void dropLiveLayer();

    QString statusText_;
    double viewCenterX_ = 0.0;
    double viewCenterY_ = 0.0;
    bool live_ = false;
    std::vector<XYZ::vector3> samples_;

    // A long capture has tens of thousands of samples: the background, grid,
    // status text and trace are kept in a layer, onto which each paint strokes
    // only the new samples, so a paint costs the same however long the trace.
    QImage liveLayer_;
    LiveLayerKey liveLayerKey_;
    std::size_t strokedSamples_ = 0;
    bool traceJoinsNext_ = false;  // whether the next sample joins the last stroked one
    QPointF lastStroked_;
};

}  // namespace quarn
