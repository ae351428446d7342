#include "resources/resources.h"

#include <QResource>
#include <QtGlobal>

// Q_INIT_RESOURCE declares the bundle's registration function, which must stay
// outside any namespace.
static void registerBundles() {
    Q_INIT_RESOURCE(Icons);
    Q_INIT_RESOURCE(QuarnBrand);
    Q_INIT_RESOURCE(AssessmentPictures);
    Q_INIT_RESOURCE(Fonts);
    Q_INIT_RESOURCE(QSS);
}

namespace quarn {

void initResources() {
    static const bool registered = (registerBundles(), true);
    (void)registered;
}

}  // namespace quarn
