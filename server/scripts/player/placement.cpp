/*
 * Copies positions into a stored location, sends characters to places and tells whether two of
 * them are near each other; whatever is sent is first set on the host and then sent by a separate
 * call.
 */
#include "player/placement.h"

#include "host/vantor.h"

namespace drelkan {

// Only position and rotation are taken over; the cell of the location stays as it is.
void storeTransform(PlayerLocation& location, const Place& transform) {
    location.posX = transform.posX;
    location.posY = transform.posY;
    location.posZ = transform.posZ;
    location.rotX = transform.rotX;
    location.rotZ = transform.rotZ;
    location.hasPosition = location.hasRotation = true;
}

void sendTransform(Vantor& vantor, Pid pid, const Place& transform) {
    vantor.SetPos(pid, transform.posX, transform.posY, transform.posZ);
    vantor.SetRot(pid, transform.rotX, transform.rotZ);
    vantor.SendPos(pid);
}

void sendToPlace(Vantor& vantor, Pid pid, const Config::Place& place) {
    if (place.cellDescription.empty()) return;
    vantor.SetCell(pid, place.cellDescription);
    vantor.SendCell(pid);
    // Position and rotation go together: if either is missing, only the cell is sent.
    if (!place.position || !place.rotation) return;

    const auto [posX, posY, posZ] = *place.position;
    const auto [rotX, rotZ] = *place.rotation;
    sendTransform(vantor, pid, {place.cellDescription, posX, posY, posZ, rotX, rotZ, {}});
}

bool areWithin(Vantor& vantor, Pid first, Pid second, double distance) {
    if (vantor.GetCell(first) != vantor.GetCell(second)) return false;
    const double dx = vantor.GetPosX(first) - vantor.GetPosX(second);
    const double dy = vantor.GetPosY(first) - vantor.GetPosY(second);
    const double dz = vantor.GetPosZ(first) - vantor.GetPosZ(second);
    // Comparing squares needs no root, and the limit itself is included: offsets of 3, 4 and 0 are
    // within 5, as 25 <= 25.
    return dx * dx + dy * dy + dz * dz <= distance * distance;
}

}  // namespace drelkan
