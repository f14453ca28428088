import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { WidgetFrame } from './WidgetFrame';

function Exploding({ fail }: { fail: boolean }) {
  if (fail) throw new Error('bad tick');
  return <p>prices</p>;
}

function Harness({ onRemove }: { onRemove: () => void }) {
  const [fail, setFail] = useState(true);
  return (
    <>
      <button type="button" onClick={() => setFail(false)}>
        heal
      </button>
      <WidgetFrame id="movers" title="Movers" locked={false} showNew={false} onAcknowledgeNew={() => {}} onRemove={onRemove}>
        <Exploding fail={fail} />
      </WidgetFrame>
    </>
  );
}

describe('WidgetFrame', () => {
  afterEach(() => {
    cleanup();
    vi.restoreAllMocks();
  });

  it('contains a crash in its own box and renders again on Retry', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    render(<Harness onRemove={() => {}} />);
    expect(screen.getByRole('alert').textContent).toContain('bad tick');
    expect(console.error).toHaveBeenCalledWith('[WidgetErrorBoundary] Widget "Movers" crashed:', expect.any(Error));
    fireEvent.click(screen.getByText('heal'));
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(screen.getByText('prices')).toBeTruthy();
  });

  it('removes only after the confirmation', () => {
    const onRemove = vi.fn();
    render(
      <WidgetFrame id="crypto" title="Crypto" locked={false} showNew={false} onAcknowledgeNew={() => {}} onRemove={onRemove}>
        <p>rows</p>
      </WidgetFrame>,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Remove Crypto' }));
    expect(onRemove).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(onRemove).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('button', { name: 'Remove Crypto' }));
    fireEvent.click(screen.getByRole('button', { name: 'Remove' }));
    expect(onRemove).toHaveBeenCalledTimes(1);
  });

  it('has no remove button while the layout is locked', () => {
    render(
      <WidgetFrame id="crypto" title="Crypto" locked showNew={false} onAcknowledgeNew={() => {}} onRemove={() => {}}>
        <p>rows</p>
      </WidgetFrame>,
    );
    expect(screen.queryByRole('button', { name: 'Remove Crypto' })).toBeNull();
  });
});
