/**
 * The in-memory event buffer. Bounded: when full, the oldest session summary (tier C) goes
 * first, else the oldest event, and every drop is counted so the next batch can report it.
 */

import { BUFFER_CAPACITY } from './limits';
import type { Tier } from './tiers';

export interface BufferedEvent {
  event: string;
  metadata: Record<string, unknown>;
  ts: number;
  tier: Tier;
  eventId: string;
}

export class EventBuffer {
  private events: BufferedEvent[] = [];
  private droppedCount = 0;

  constructor(private readonly capacity: number = BUFFER_CAPACITY) {}

  get size(): number {
    return this.events.length;
  }

  get dropped(): number {
    return this.droppedCount;
  }

  push(event: BufferedEvent): void {
    if (this.events.length >= this.capacity) {
      const summaryIndex = this.events.findIndex((e) => e.tier === 'C');
      this.events.splice(summaryIndex >= 0 ? summaryIndex : 0, 1);
      this.droppedCount += 1;
    }
    this.events.push(event);
  }

  /**
   * Takes the next batch synchronously, so overlapping sends never share an event. When events
   * were dropped, the overflow report built by `overflowEvent` leads the batch and the count resets.
   */
  takeBatch(max: number, overflowEvent: (dropped: number) => BufferedEvent): BufferedEvent[] {
    if (this.droppedCount > 0) {
      this.events.unshift(overflowEvent(this.droppedCount));
      this.droppedCount = 0;
    }
    return this.events.splice(0, max);
  }
}
