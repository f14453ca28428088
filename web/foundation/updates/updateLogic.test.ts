import { describe, expect, it } from 'vitest';
import { applyDownloadEvent, errorMessage, isNetworkFailure, NO_PROGRESS, type DownloadEvent } from './updateLogic';

describe('failure messages', () => {
  it.each([
    [new Error('boom'), 'boom'],
    ['the package signature does not verify', 'the package signature does not verify'],
    [{ code: 7 }, '{"code":7}'],
    [undefined, 'undefined'],
  ])('reads %j as %j', (error, message) => {
    expect(errorMessage(error)).toBe(message);
  });

  it.each([
    ['error sending request for url (https://api.example.com/updater/latest)', true],
    ['the update check failed: network error: Host unreachable', true],
    ['operation timed out', true],
    ['Request Timeout', true],
    ['time out while reading', true],
    ['Connection refused', true],
    ['connection reset by peer', true],
    ['the update check failed: connection closed', true],
    ['DNS lookup failed for api.example.com', true],
    ['TypeError: Failed to fetch', true],
    ['getaddrinfo ENOTFOUND api.example.com', true],
    ['connect ECONNREFUSED 127.0.0.1:443', true],
    ['the release description is not valid JSON', false],
    ['the update was refused: the package is signed by another key', false],
    ['connection pool exhausted', false],
  ])('"%s" is a network failure: %s', (message, expected) => {
    expect(isNetworkFailure(message)).toBe(expected);
  });
});

describe('download progress', () => {
  const run = (events: DownloadEvent[]) => {
    const steps: number[] = [];
    let progress = NO_PROGRESS;
    for (const event of events) {
      progress = applyDownloadEvent(progress, event);
      steps.push(progress.percent);
    }
    return { steps, progress };
  };

  it('rounds the share of a known total', () => {
    const { steps, progress } = run([
      { event: 'Started', data: { contentLength: 3000 } },
      { event: 'Progress', data: { chunkLength: 1000 } },
      { event: 'Progress', data: { chunkLength: 1000 } },
      { event: 'Progress', data: { chunkLength: 1000 } },
      { event: 'Finished' },
    ]);
    expect(steps).toEqual([0, 33, 67, 100, 100]);
    expect(progress.finished).toBe(true);
  });

  it('stays at 0 until the end when the total is unknown', () => {
    const { steps } = run([
      { event: 'Started', data: { contentLength: null } },
      { event: 'Progress', data: { chunkLength: 5000 } },
      { event: 'Progress', data: { chunkLength: 5000 } },
      { event: 'Finished' },
    ]);
    expect(steps).toEqual([0, 0, 0, 100]);
  });

  it('never passes 100 when the server sends more than it announced', () => {
    const { steps } = run([
      { event: 'Started', data: { contentLength: 100 } },
      { event: 'Progress', data: { chunkLength: 150 } },
    ]);
    expect(steps).toEqual([0, 100]);
  });
});
